/*
 * Copies a catalogue entry's sprite name and tint to an image, doing nothing when either side is
 * missing or the entry has no name.
 */
#include "game/menus/ArtSprite.h"

#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "game/data/ArtAsset.h"
#include "game/data/ResourceHandler.h"

void ArtSprite::Apply(engine::Image* image, const ArtAsset* asset) {
  if (!image || !asset || asset->name.empty()) return;
  image->sprite = asset->name;
  // A colour that does not parse keeps the old tint, though the sprite has changed.
  if (auto c = engine::Color::FromHex(asset->ColorHex())) image->color = *c;
}

void ArtSprite::ApplyGeneIcon(engine::Image* image, int16_t index) {
  const ResourceHandler* res = ResourceHandler::Instance();
  if (res) Apply(image, res->GetSOIconGeneList().GetGeneIcon(index));
}
