#pragma once
// Data-table row: one row per mission kind, keyed by the IDMission value.
#include <cstdint>
#include <string>

#include "game/data/SheetLookup.h"

class ObjectiveSheet {
 public:
  int16_t id = 0;           // mission kind
  std::string name;         // mission text; every "XX" is replaced by the required count
  std::string description;  // second mission text

  using Dictionary = SheetLookup<ObjectiveSheet>::Dictionary;

  // The row with this key. A key without a row logs the fault and returns a neutral row.
  static const ObjectiveSheet& Get(int16_t id);
  // The lookup itself, not a copy; filled by Deserializer.
  static const Dictionary& GetDictionary();

 private:
  friend class Deserializer;
  static Dictionary dictionary;
};
