#pragma once
// Data-table row: one row per level with its rewards.
#include <cstdint>

#include "game/data/SheetLookup.h"

class LevelRewardSheet {
 public:
  int16_t idLevel = 0;    // level id
  int16_t easyBrain = 0;  // once-time brains for the first clear at Easy
  int16_t normalBrain = 0;
  int16_t hardBrain = 0;
  int16_t easyGene = 0;  // once-time genes for the first clear at Easy
  int16_t normalGene = 0;
  int16_t hardGene = 0;
  int16_t geneType = 0;               // the level's gene kind, a CurrencyIndex from 1 to 5
  int16_t clearedGeneLimitation = 0;  // most genes one run can drop once the level is cleared
  int16_t baseBrainRewardEasy = 0;    // brains for 100 % mission progress at Easy
  int16_t baseBrainRewardNormal = 0;
  int16_t baseBrainRewardHard = 0;

  using Dictionary = SheetLookup<LevelRewardSheet>::Dictionary;

  // The row with this key. A key without a row logs the fault and returns a neutral row.
  static const LevelRewardSheet& Get(int16_t idLevel);
  // The lookup itself, not a copy; filled by Deserializer.
  static const Dictionary& GetDictionary();

 private:
  friend class Deserializer;
  static Dictionary dictionary;
};
