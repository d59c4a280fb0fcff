#pragma once
// Data-table row: one row per mutate level; the step from that level is paid in the
// stat's own gene kind (CurrencyIndex = stat index + 1) while the stat's lock flag is set.
#include <cstdint>

#include "game/data/SheetLookup.h"

class MutateUpgradeSheet {
 public:
  int16_t id = 0;                // row index
  int16_t level = 0;             // the upgrade level that is a mutate level, for all five stats
  int16_t geneDamageCost = 0;    // ThrowDamageGene (1) for stat 0
  int16_t geneSpeedCost = 0;     // SpeedGene (2) for stat 1
  int16_t geneHPCost = 0;        // HealthGene (3) for stat 2
  int16_t geneBounceCost = 0;    // BounceGene (4) for stat 3
  int16_t geneFirerateCost = 0;  // FireRateGene (5) for stat 4

  using Dictionary = SheetLookup<MutateUpgradeSheet>::Dictionary;

  // The row with this key. A key without a row logs the fault and returns a neutral row.
  static const MutateUpgradeSheet& Get(int16_t id);
  // The lookup itself, not a copy; filled by Deserializer.
  static const Dictionary& GetDictionary();

 private:
  friend class Deserializer;
  static Dictionary dictionary;
};
