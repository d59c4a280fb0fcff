#pragma once
// Art catalogue: the skin textures, named in SkinListSheet.imageName. Read-only once loaded.
#include <string>
#include <vector>

#include "game/data/ArtAsset.h"

class SOSkinImageList {
 public:
  std::vector<ArtAsset> textures;

  // The first entry whose asset name equals name exactly (case-sensitive); nullptr if none.
  // The pointer stays valid while the catalogue is not changed.
  const ArtAsset* GetSkinTexture(const std::string& name) const;
};
