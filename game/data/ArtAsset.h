#pragma once
// One entry of an art catalogue. The game's art is procedural: the renderer builds a texture,
// mesh or sprite from the asset name, with color as its base tint.
#include <cstdint>
#include <string>

class ArtAsset {
 public:
  std::string name;           // the asset name that catalogue lookups compare (case-sensitive)
  uint32_t color = 0xFFFFFF;  // 0xRRGGBB

  // "#RRGGBB" of color, for logs and the renderer's tint parser.
  std::string ColorHex() const;
};
