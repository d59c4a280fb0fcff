#pragma once
// Data-table row: one row per level: the level's base values before the difficulty factors.
#include <cstdint>

#include "game/data/SheetLookup.h"

class LevelMultiplyValueSheet {
 public:
  int16_t idLevel = 0;  // level id
  float soldierHP = 0.0f;
  float soldierSpeed = 0.0f;      // soldier patrol speed
  float soldierDamage = 0.0f;     // damage of a soldier's hit on a zombie
  float spawnRocketRate = 0.0f;   // meteor wave frequency; 0 = no meteors
  float houseHP = 0.0f;           // factor on house hit points
  float carHP = 0.0f;             // factor on car hit points
  float spawnCarRate = 0.0f;      // civilian cars kept standing
  float spawnMadCar = 0.0f;       // police cars sent in the whole level
  float spawnSoldierRate = 0.0f;  // soldiers kept patrolling
  float spawnHumanRate = 0.0f;    // walking humans kept alive
  int16_t gameTime = 0;           // level time, seconds
  int16_t adsBonusTime = 0;       // seconds added by the time-out advert
  float madcarDamage = 0.0f;      // police car damage to a zombie
  float rocketDamage = 0.0f;      // meteor damage
  float madcarHP = 0.0f;          // police car hit points

  using Dictionary = SheetLookup<LevelMultiplyValueSheet>::Dictionary;

  // The row with this key. A key without a row logs the fault and returns a neutral row.
  static const LevelMultiplyValueSheet& Get(int16_t idLevel);
  // The lookup itself, not a copy; filled by Deserializer.
  static const Dictionary& GetDictionary();

 private:
  friend class Deserializer;
  static Dictionary dictionary;
};
