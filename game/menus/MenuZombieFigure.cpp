/*
 * Recolours the figure's parts when the model's base texture differs from the last one applied.
 */
#include "game/menus/MenuZombieFigure.h"

#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "game/data/ArtAsset.h"
#include "game/world/SkinRenderer.h"

void MenuZombieFigure::LateUpdate() {
  const SkinRenderer* model = skin.get();
  if (!model || !model->sharedMaterial) return;
  const ArtAsset* texture = model->sharedMaterial->GetTexture("_BaseMap");
  if (!texture || texture == shown_) return;
  const auto colour = engine::Color::FromHex(texture->ColorHex());
  // Leaving before shown_ is set means a texture without a readable colour is tried again next
  // frame.
  if (!colour) return;
  for (const auto& part : parts)
    if (engine::Image* image = part.get()) image->color = *colour;
  shown_ = texture;
}
