/*
 * Rewrites the render mode and queue of the Material it is given, so whatever draws with that
 * instance changes together, and repeating a call changes nothing further.
 */
#include "game/world/MaterialExtensions.h"

#include "engine/graphics/Material.h"

void MaterialExtensions::ToOpaqueMode(engine::Material& material) {
  material.renderMode = engine::Material::RenderMode::Opaque;
  material.renderQueue = engine::Material::kDefaultRenderQueue;
}

void MaterialExtensions::ToFadeMode(engine::Material& material) {
  material.renderMode = engine::Material::RenderMode::Fade;
  material.renderQueue = engine::Material::kTransparentRenderQueue;
  material.SetColor(kTintColor, engine::Color(1.0f, 1.0f, 1.0f, 0.2f));
}
