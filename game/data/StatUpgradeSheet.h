#pragma once
// Data-table row: one row per upgrade level: every stat's value at this level and the
// brain price of the step to the next level (-1 = this level is the stat's maximum).
#include <cstdint>

#include "game/data/SheetLookup.h"

class StatUpgradeSheet {
 public:
  int16_t level = 0;            // upgrade level, 0 = starting level
  int16_t throwDamage = 0;      // stat 0: base damage of a thrown zombie
  int16_t throwDamageCost = 0;  // brains for the step to level + 1; -1 = maximum
  float speed = 0.0f;           // stat 1: speed multiplier of leader and horde
  int16_t speedCost = 0;        // as throwDamageCost
  int16_t health = 0;           // stat 2: hit points of a zombie
  int16_t healthCost = 0;       // as throwDamageCost
  int16_t bounce = 0;           // stat 3: bounces of a thrown zombie before it homes
  int16_t bounceCost = 0;       // as throwDamageCost
  float fireRate = 0.0f;        // stat 4: seconds between two throws
  int16_t fireRateCost = 0;     // as throwDamageCost

  using Dictionary = SheetLookup<StatUpgradeSheet>::Dictionary;

  // The row with this key. A key without a row logs the fault and returns a neutral row.
  static const StatUpgradeSheet& Get(int16_t level);
  // The lookup itself, not a copy; filled by Deserializer.
  static const Dictionary& GetDictionary();

 private:
  friend class Deserializer;
  static Dictionary dictionary;
};
