/*
 * Keeps the level base values in one lookup for the whole process and resolves a level id to a row
 * by reference.
 */
#include "game/data/LevelMultiplyValueSheet.h"

LevelMultiplyValueSheet::Dictionary LevelMultiplyValueSheet::dictionary;

const LevelMultiplyValueSheet& LevelMultiplyValueSheet::Get(int16_t idLevel) {
  // Every number is 0 here, gameTime included.
  static const LevelMultiplyValueSheet missing{};
  return SheetLookup<LevelMultiplyValueSheet>::Find(dictionary, idLevel, missing,
                                                    "LevelMultiplyValueSheet", "idLevel");
}

const LevelMultiplyValueSheet::Dictionary& LevelMultiplyValueSheet::GetDictionary() {
  return dictionary;
}
