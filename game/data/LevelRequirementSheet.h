#pragma once
// Data-table row: one row per level; this table defines which levels exist.
#include <cstdint>

#include "game/data/SheetLookup.h"

class LevelRequirementSheet {
 public:
  int16_t idLevel = 0;      // level id
  int16_t idMisison = 0;    // the level's mission kind (IDMission)
  int16_t easyRequire = 0;  // mission count that clears the level at Easy
  int16_t normalRequire = 0;
  int16_t hardRequire = 0;

  using Dictionary = SheetLookup<LevelRequirementSheet>::Dictionary;

  // The row with this key. A key without a row logs the fault and returns a neutral row.
  static const LevelRequirementSheet& Get(int16_t idLevel);
  // The lookup itself, not a copy; filled by Deserializer.
  static const Dictionary& GetDictionary();

 private:
  friend class Deserializer;
  static Dictionary dictionary;
};
