#pragma once
// Names of the object pools; each pool and its templates are authored with the level scene.

class PoolKey {
 public:
  PoolKey() = delete;

  static constexpr const char* POOL_KEY_FLOCKPOOL = "FlockPool";
  static constexpr const char* POOL_KEY_POOLCAR = "PoolCar";
  static constexpr const char* POOL_KEY_POOLHUMAN = "PoolHuman";
  static constexpr const char* POOL_KEY_POOLBURNINGGROUND = "PoolBurningGround";
  static constexpr const char* POOL_KEY_POOLSOLDIER = "PoolSoldier";
  static constexpr const char* POOL_KEY_POOLUI = "PoolUI";
};
