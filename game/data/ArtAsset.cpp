/*
 * Formats the low 24 bits of color, dropping higher ones.
 */
#include "game/data/ArtAsset.h"

#include <cstdio>

std::string ArtAsset::ColorHex() const {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(color & 0xFFFFFFu));
  return text;
}
