#pragma once
// The horde command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace horde {

struct HordeOptions {
  bool headless = false;
  std::string dataDir;  // empty: $XDG_DATA_HOME/horde or ~/.local/share/horde
  std::optional<uint32_t> seed;
  std::string server = "http://127.0.0.1:12244/publish/";
  bool offline = false;
  std::string script;  // scenario file
  std::optional<int> level;
  std::string difficulty = "Easy";
  std::optional<double> runSeconds;  // headless without a script: stop after this long
  std::string checkMap;              // validate this map file and exit
  bool dev = false;                  // the start menu shows the developer buttons
  bool autoplay = false;             // the bot plays through the joystick
  bool campaign = false;             // the bot plays all 20 levels at --difficulty
};

// Parses argv. Returns the exit code to end with (0 for --help) when the program must not go on.
std::optional<int> ParseOptions(int argc, char** argv, HordeOptions& out);

std::string DefaultDataDir();

}  // namespace horde
