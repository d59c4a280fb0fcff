#pragma once
// What one row of the skin list shows, as the skin handler builds it. Read-only.
#include <cstdint>
#include <string>

#include "game/data/ArtAsset.h"

class SkinDataCraw {
 public:
  SkinDataCraw(int32_t status, const ArtAsset* iconSprite, int16_t cost, std::string skinName)
      : status_(status), iconSprite_(iconSprite), cost_(cost), skinName_(std::move(skinName)) {}

  int32_t Status() const { return status_; }  // 0 not bought, 1 bought, 2 selected
  // Entry of the icon catalogue, owned by ResourceHandler; nullptr when there is none.
  const ArtAsset* IconSprite() const { return iconSprite_; }
  int16_t Cost() const { return cost_; }  // price in brains
  const std::string& SkinName() const { return skinName_; }

 private:
  int32_t status_;
  const ArtAsset* iconSprite_;
  int16_t cost_;
  std::string skinName_;
};
