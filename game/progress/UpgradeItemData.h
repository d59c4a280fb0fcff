#pragma once
// One row of the upgrade list as the list keeps it, with its position (the stat index).
#include <cstdint>
#include <string>

class UpgradeItemData {
 public:
  int16_t Id = 0;  // stat index (UpgradeKey)
  std::string PowerType;
  int32_t Level = 0;
  int32_t Cost = 0;
  int32_t MaxLevel = 0;

  UpgradeItemData(int16_t id, std::string powerType, int32_t level, int32_t cost, int32_t maxLevel)
      : Id(id), PowerType(std::move(powerType)), Level(level), Cost(cost), MaxLevel(maxLevel) {}
};
