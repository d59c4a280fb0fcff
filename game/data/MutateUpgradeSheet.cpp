/*
 * Keeps the mutate rows in one process-wide lookup, keyed by row index and not by upgrade level,
 * so a search by level has to go through the dictionary.
 */
#include "game/data/MutateUpgradeSheet.h"

MutateUpgradeSheet::Dictionary MutateUpgradeSheet::dictionary;

const MutateUpgradeSheet& MutateUpgradeSheet::Get(int16_t id) {
  static const MutateUpgradeSheet missing{};
  return SheetLookup<MutateUpgradeSheet>::Find(dictionary, id, missing, "MutateUpgradeSheet", "id");
}

const MutateUpgradeSheet::Dictionary& MutateUpgradeSheet::GetDictionary() { return dictionary; }
