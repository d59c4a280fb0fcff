/*
 * Answers both queries with one linear scan of the mutate table, and picks the cost column by gene
 * kind.
 */
#include "game/progress/CheckMutateLevel.h"

#include "game/data/MutateUpgradeSheet.h"
#include "game/progress/TableRows.h"

namespace {

// Matches the row's level field, not its key: with levels 5 and 10 under keys 0 and 1, level 10
// finds key 1 and level 1 finds nothing. Missing keys are skipped.
const MutateUpgradeSheet* FindLevel(int16_t level) {
  const int16_t count = TableRows<MutateUpgradeSheet>::Count();
  for (int16_t k = 0; k < count; ++k) {
    const MutateUpgradeSheet* row = TableRows<MutateUpgradeSheet>::Find(k);
    if (row && row->level == level) return row;
  }
  return nullptr;
}

}  // namespace

bool CheckMutateLevel::IsMutateLevel(int16_t level) { return FindLevel(level) != nullptr; }

int16_t CheckMutateLevel::GetMutateLevelCost(int16_t level, CurrencyIndex geneType) {
  const MutateUpgradeSheet* row = FindLevel(level);
  if (!row) return 0;
  switch (geneType) {
    case CurrencyIndex::ThrowDamageGene:
      return row->geneDamageCost;
    case CurrencyIndex::SpeedGene:
      return row->geneSpeedCost;
    case CurrencyIndex::HealthGene:
      return row->geneHPCost;
    case CurrencyIndex::BounceGene:
      return row->geneBounceCost;
    case CurrencyIndex::FireRateGene:
      return row->geneFirerateCost;
    default:
      return 0;
  }
}
