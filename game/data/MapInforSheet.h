#pragma once
// Data-table row: one row per level map.
#include <cstdint>
#include <string>

#include "game/data/SheetLookup.h"

class MapInforSheet {
 public:
  int16_t id = 0;           // map index
  std::string name;         // map title on the level-selection map
  std::string description;  // not shown anywhere

  using Dictionary = SheetLookup<MapInforSheet>::Dictionary;

  // The row with this key. A key without a row logs the fault and returns a neutral row.
  static const MapInforSheet& Get(int16_t id);
  // The lookup itself, not a copy; filled by Deserializer.
  static const Dictionary& GetDictionary();

 private:
  friend class Deserializer;
  static Dictionary dictionary;
};
