#pragma once
// `horde --check-map FILE`: the game's own map checks, run on one file.
#include <string>

namespace horde {

// Prints a summary on stdout when the map loads (returns 0), or its fault on stderr (returns 1).
int CheckMap(const std::string& path);

}  // namespace horde
