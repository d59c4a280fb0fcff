/*
 * Finds a skin icon by a linear scan, so the cost grows with the catalogue.
 */
#include "game/data/SOIconImageList.h"

const ArtAsset* SOIconImageList::GetIconSprite(const std::string& namex) const {
  for (const ArtAsset& asset : sprites) {
    if (asset.name == namex) return &asset;
  }
  return nullptr;
}
