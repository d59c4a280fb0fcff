#pragma once
// What the start menu opens first when it is loaded.
#include <cstdint>

enum class SpecialLoadStartScene : int32_t {
  NormalLoad = 0,
  LoadWithUpgrade = 1,
  LoadWithSelectLevel = 2,
  LoadWithMap = 3,
};
