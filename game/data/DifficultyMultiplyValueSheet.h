#pragma once
// Data-table row: one row per difficulty (DifficultyIndex); every column multiplies
// the same-named column of LevelMultiplyValueSheet.
#include <cstdint>

#include "game/data/SheetLookup.h"

class DifficultyMultiplyValueSheet {
 public:
  int16_t idDifficulty = 0;  // 0 Easy, 1 Normal, 2 Hard
  float soldierHP = 0.0f;
  float soldierSpeed = 0.0f;
  float soldierDamage = 0.0f;
  float spawnRocketRate = 0.0f;
  float houseHP = 0.0f;
  float carHP = 0.0f;
  float spawnCarRate = 0.0f;
  float spawnMadCar = 0.0f;
  float spawnSoldierRate = 0.0f;
  float spawnHumanRate = 0.0f;
  float madcarDamage = 0.0f;
  float rocketDamage = 0.0f;
  float madcarHP = 0.0f;

  using Dictionary = SheetLookup<DifficultyMultiplyValueSheet>::Dictionary;

  // The row with this key. A key without a row logs the fault and returns a neutral row.
  static const DifficultyMultiplyValueSheet& Get(int16_t idDifficulty);
  // The lookup itself, not a copy; filled by Deserializer.
  static const Dictionary& GetDictionary();

 private:
  friend class Deserializer;
  static Dictionary dictionary;
};
