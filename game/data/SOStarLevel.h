#pragma once
// Art catalogue: the two looks of a level star. Read-only once loaded.
#include "game/data/ArtAsset.h"

class SOStarLevel {
 public:
  ArtAsset starEmpty;
  ArtAsset starFilled;

  const ArtAsset& GetSpriteEmpty() const;
  const ArtAsset& GetSpriteFilled() const;
};
