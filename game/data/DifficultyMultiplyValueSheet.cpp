/*
 * Keeps the one difficulty lookup of the process and answers a key with its stored row or, failing
 * that, an all-zero row.
 */
#include "game/data/DifficultyMultiplyValueSheet.h"

DifficultyMultiplyValueSheet::Dictionary DifficultyMultiplyValueSheet::dictionary;

const DifficultyMultiplyValueSheet& DifficultyMultiplyValueSheet::Get(int16_t idDifficulty) {
  // Static, because the caller receives a reference that must outlive the call.
  static const DifficultyMultiplyValueSheet missing{};
  return SheetLookup<DifficultyMultiplyValueSheet>::Find(
      dictionary, idDifficulty, missing, "DifficultyMultiplyValueSheet", "idDifficulty");
}

const DifficultyMultiplyValueSheet::Dictionary& DifficultyMultiplyValueSheet::GetDictionary() {
  return dictionary;
}
