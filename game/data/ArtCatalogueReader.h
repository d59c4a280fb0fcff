#pragma once
// Reads the art catalogues (content/data/art.json) into an ArtCatalogueSet.
//
// Layout: one JSON object with "formatVersion" (kFormatVersion) and one member per catalogue,
// named after its class:
//   "SOSkinImageList": {"textures": [asset...]}, "SOSkinMeshList": {"meshes": [...]},
//   "SOIconImageList": {"sprites": [...]}, "SOGeneIconList": {"iconGeneList": [...]},
//   "SOPowerUp": {"powerEmpty": asset, "powerFilled": asset},
//   "SOStarLevel": {"starEmpty": asset, "starFilled": asset}
// where an asset is its name as a string, or {"name": "...", "color": "#RRGGBB"}.
#include <string>

#include "game/data/ArtCatalogueSet.h"

class ArtCatalogueReader {
 public:
  static constexpr int kFormatVersion = 1;

  // Any fault (missing or unreadable file, bad JSON, unknown version, a missing catalogue or
  // entry, an empty name, a bad colour) is logged as an error naming the source and the
  // reason; set is then left empty and the result is false. Nothing throws.
  static bool ReadFile(const std::string& path, ArtCatalogueSet& set);
  static bool ReadText(const std::string& text, const std::string& source, ArtCatalogueSet& set);
};
