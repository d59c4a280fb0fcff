/*
 * Looks up a gene icon through the resource handler and copies its sprite name to an image, and
 * its tint too when the hex colour parses.
 */
#include "game/menus/GeneIcon.h"

#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "game/data/ResourceHandler.h"

void GeneIcon::Apply(engine::Image* image, int16_t index) {
  const ResourceHandler* res = ResourceHandler::Instance();
  if (!image || !res) return;
  const ArtAsset* icon = res->GetSOIconGeneList().GetGeneIcon(index);
  if (!icon) return;
  image->sprite = icon->name;
  if (auto c = engine::Color::FromHex(icon->ColorHex())) image->color = *c;
}
