/*
 * Finds a skin texture by a linear scan over the catalogue, in stored order.
 */
#include "game/data/SOSkinImageList.h"

const ArtAsset* SOSkinImageList::GetSkinTexture(const std::string& name) const {
  for (const ArtAsset& asset : textures) {
    if (asset.name == name) return &asset;
  }
  return nullptr;
}
