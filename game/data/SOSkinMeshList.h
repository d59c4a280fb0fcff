#pragma once
// Art catalogue: the skin meshes, named in SkinListSheet.meshName. Read-only once loaded.
#include <string>
#include <vector>

#include "game/data/ArtAsset.h"

class SOSkinMeshList {
 public:
  std::vector<ArtAsset> meshes;

  // The first entry whose asset name equals name exactly (case-sensitive); nullptr if none.
  // The pointer stays valid while the catalogue is not changed.
  const ArtAsset* GetSkinMesh(const std::string& name) const;
};
