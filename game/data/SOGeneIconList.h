#pragma once
// Art catalogue: gene kind icons. The icon of gene kind k (CurrencyIndex 1 to 5) is at
// position k - 1; a sixth entry is the fallback for an unknown kind. Read-only once loaded.
#include <cstdint>
#include <vector>

#include "game/data/ArtAsset.h"

class SOGeneIconList {
 public:
  std::vector<ArtAsset> iconGeneList;

  // The icon at position idIndex; nullptr when idIndex is negative or past the end.
  const ArtAsset* GetGeneIcon(int16_t idIndex) const;
};
