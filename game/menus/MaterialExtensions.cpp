#include "game/menus/MaterialExtensions.h"

#include "engine/graphics/Material.h"

// The engine's material keeps the blend, depth and variant settings in its render mode: opaque
// writes depth and ignores alpha, fade blends by alpha without writing depth.
void MaterialExtensions::ToOpaqueMode(engine::Material* material) {
  if (!material) return;
  material->renderMode = engine::Material::RenderMode::Opaque;
  material->renderQueue = engine::Material::kDefaultRenderQueue;
}

void MaterialExtensions::ToFadeMode(engine::Material* material) {
  if (!material) return;
  material->renderMode = engine::Material::RenderMode::Fade;
  material->renderQueue = engine::Material::kTransparentRenderQueue;
  material->SetColor(engine::Color(1.0f, 1.0f, 1.0f, FADE_ALPHA));
}
