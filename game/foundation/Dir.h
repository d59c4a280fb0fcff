#pragma once
// Plane along which the texture-tiling component measures its object.
#include <cstdint>

enum class Dir : int32_t {
  XY = 0,
  ZY = 1,
  XZ = 2,
};
