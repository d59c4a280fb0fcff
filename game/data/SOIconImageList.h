#pragma once
// Art catalogue: the skin icons, named in SkinListSheet.iconName. Read-only once loaded.
#include <string>
#include <vector>

#include "game/data/ArtAsset.h"

class SOIconImageList {
 public:
  std::vector<ArtAsset> sprites;

  // The first entry whose asset name equals namex exactly (case-sensitive); nullptr if none.
  // The pointer stays valid while the catalogue is not changed.
  const ArtAsset* GetIconSprite(const std::string& namex) const;
};
