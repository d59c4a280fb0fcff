#pragma once
// Slot of a currency in the currency array; genes follow the stat order (UpgradeKey + 1).
#include <cstdint>

enum class CurrencyIndex : int32_t {
  Brain = 0,
  ThrowDamageGene = 1,
  SpeedGene = 2,
  HealthGene = 3,
  BounceGene = 4,
  FireRateGene = 5,
};
