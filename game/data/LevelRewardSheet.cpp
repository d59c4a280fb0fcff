/*
 * Keeps the reward rows in one process-wide lookup and resolves a level id to its row.
 */
#include "game/data/LevelRewardSheet.h"

LevelRewardSheet::Dictionary LevelRewardSheet::dictionary;

const LevelRewardSheet& LevelRewardSheet::Get(int16_t idLevel) {
  // All amounts are 0, and geneType 0 lies outside the gene kinds 1 to 5.
  static const LevelRewardSheet missing{};
  return SheetLookup<LevelRewardSheet>::Find(dictionary, idLevel, missing, "LevelRewardSheet",
                                             "idLevel");
}

const LevelRewardSheet::Dictionary& LevelRewardSheet::GetDictionary() { return dictionary; }
