/*
 * Keeps the level requirements in one process-wide lookup and resolves a level id to its row.
 */
#include "game/data/LevelRequirementSheet.h"

LevelRequirementSheet::Dictionary LevelRequirementSheet::dictionary;

const LevelRequirementSheet& LevelRequirementSheet::Get(int16_t idLevel) {
  // All zeros, so idLevel 0 in a result does not prove that level 0 has a row.
  static const LevelRequirementSheet missing{};
  return SheetLookup<LevelRequirementSheet>::Find(dictionary, idLevel, missing,
                                                  "LevelRequirementSheet", "idLevel");
}

const LevelRequirementSheet::Dictionary& LevelRequirementSheet::GetDictionary() {
  return dictionary;
}
