#pragma once
// Mutate levels: upgrade levels whose next step is paid in the stat's own gene kind.
#include <cstdint>

#include "game/foundation/CurrencyIndex.h"

class CheckMutateLevel {
 public:
  CheckMutateLevel() = delete;

  // True when some MutateUpgradeSheet row (keys 0 to count - 1) has this level.
  static bool IsMutateLevel(int16_t level);
  // Genes of kind geneType for the step from level, from the first row with that level:
  // geneDamageCost for kind 1 ... geneFirerateCost for kind 5; 0 for any other kind and when
  // no row has that level.
  static int16_t GetMutateLevelCost(int16_t level, CurrencyIndex geneType);
};
