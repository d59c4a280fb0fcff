#pragma once
// Data-table row: one row per zombie skin.
#include <cstdint>
#include <string>

#include "game/data/SheetLookup.h"

class SkinListSheet {
 public:
  int16_t id = 0;         // skin id
  std::string skinName;   // name shown in the skin list
  std::string imageName;  // texture name in SOSkinImageList
  std::string meshName;   // mesh name in SOSkinMeshList
  std::string iconName;   // icon name in SOIconImageList
  int16_t cost = 0;       // price in brains; 0 = owned from the start

  using Dictionary = SheetLookup<SkinListSheet>::Dictionary;

  // The row with this key. A key without a row logs the fault and returns a neutral row.
  static const SkinListSheet& Get(int16_t id);
  // The lookup itself, not a copy; filled by Deserializer.
  static const Dictionary& GetDictionary();

 private:
  friend class Deserializer;
  static Dictionary dictionary;
};
