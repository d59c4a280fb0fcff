/*
 * Finds a skin mesh by a linear scan over the catalogue, in stored order.
 */
#include "game/data/SOSkinMeshList.h"

const ArtAsset* SOSkinMeshList::GetSkinMesh(const std::string& name) const {
  for (const ArtAsset& asset : meshes) {
    if (asset.name == name) return &asset;
  }
  return nullptr;
}
