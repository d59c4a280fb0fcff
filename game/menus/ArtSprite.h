#pragma once
// Puts an art catalogue entry on a UI image: its sprite name and its tint, which is how the
// renderer tells the looks apart.
#include <cstdint>

class ArtAsset;
namespace engine {
class Image;
}

class ArtSprite {
 public:
  ArtSprite() = delete;
  // A missing image or asset leaves the image as it was.
  static void Apply(engine::Image* image, const ArtAsset* asset);
  // Icon `index` of the gene icon catalogue (kind k at k - 1, the fallback at 5).
  static void ApplyGeneIcon(engine::Image* image, int16_t index);
};
