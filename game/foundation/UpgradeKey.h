#pragma once
// Indices of the five upgradable stats. One index addresses a stat everywhere: stored levels,
// upgrade table rows and the in-game value array. Its gene currency is CurrencyIndex(index + 1).
#include <cstdint>

class UpgradeKey {
 public:
  UpgradeKey() = delete;

  static constexpr int16_t TOTAL_UPGRADE_AMOUNT = 5;
  static constexpr int16_t THROW_DAMAGE = 0;
  static constexpr int16_t SPEED_ZOMBIE = 1;
  static constexpr int16_t HEALTH_ZOMBIE = 2;
  static constexpr int16_t BOUNCE_TIMES = 3;
  static constexpr int16_t FIRE_RATE = 4;
};
