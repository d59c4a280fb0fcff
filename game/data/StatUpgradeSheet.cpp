#include "game/data/StatUpgradeSheet.h"

StatUpgradeSheet::Dictionary StatUpgradeSheet::dictionary;

// An upgrade level without a row reads as "maximum reached" for every stat, so a content
// gap can never make the next step free.
static StatUpgradeSheet MakeMissing() {
  StatUpgradeSheet row;
  row.throwDamageCost = row.speedCost = row.healthCost = row.bounceCost = row.fireRateCost = -1;
  return row;
}

const StatUpgradeSheet& StatUpgradeSheet::Get(int16_t level) {
  static const StatUpgradeSheet missing{MakeMissing()};
  return SheetLookup<StatUpgradeSheet>::Find(dictionary, level, missing, "StatUpgradeSheet",
                                             "level");
}

const StatUpgradeSheet::Dictionary& StatUpgradeSheet::GetDictionary() { return dictionary; }
