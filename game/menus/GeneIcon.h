#pragma once
// Puts an icon of the gene icon catalogue on an image (sprite name and tint).
#include <cstdint>

namespace engine {
class Image;
}

class GeneIcon {
 public:
  GeneIcon() = delete;
  // Icon `index` (kind k is at k - 1, the fallback at 5); an image or icon that is missing
  // leaves the image as it was.
  static void Apply(engine::Image* image, int16_t index);
};
