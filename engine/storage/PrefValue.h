#pragma once
// What one stored setting holds: a 32-bit integer or a UTF-8 string, never both.
#include <string>
#include <variant>

namespace engine {

static_assert(sizeof(int) == 4, "stored integers are 32-bit");

using PrefValue = std::variant<int, std::string>;

}  // namespace engine
