#pragma once
// Names of the three level maps; nothing reads them.
#include <cstdint>

enum class MapList : int32_t {
  Map1 = 0,
  Map2 = 1,
  Map3 = 2,
};
