#pragma once
// One row of the upgrade list as the upgrade handler builds it.
#include <cstdint>
#include <string>

class UpgradeCraw {
 public:
  std::string PowerType;  // stat name
  int16_t Level = 0;      // current level
  int16_t Cost = 0;       // price of the next step (brains, or genes at a locked mutate level)
  int32_t MaxLevel = 0;   // the stat's maximum level

  UpgradeCraw(std::string powerType, int16_t level, int16_t cost, int32_t maxLevel)
      : PowerType(std::move(powerType)), Level(level), Cost(cost), MaxLevel(maxLevel) {}
};
