#pragma once
// A zombie walks in the horde (BrandNew), flies after a throw (Bullet), or returns (Homing).
#include <cstdint>

enum class ZombieState : int32_t {
  BrandNew = 0,
  Bullet = 1,
  Homing = 2,
};
