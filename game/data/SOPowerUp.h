#pragma once
// Art catalogue: the two looks of an upgrade pip. Read-only once loaded.
#include "game/data/ArtAsset.h"

class SOPowerUp {
 public:
  ArtAsset powerEmpty;
  ArtAsset powerFilled;

  const ArtAsset& GetSpritePowerEmpty() const;
  const ArtAsset& GetSpritePowerFilled() const;
};
