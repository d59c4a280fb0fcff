#include "game/world/ZombieSkin.h"

#include <map>
#include <memory>

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/data/ArtAsset.h"
#include "game/progress/DataInGameHandler.h"
#include "game/world/SkinRenderer.h"

namespace {

// The drawn body's look in a skin's colour, one shared by every zombie that wears it.
const std::shared_ptr<engine::Material>& BodyLook(uint32_t rgb) {
  static std::map<uint32_t, std::shared_ptr<engine::Material>> looks;
  auto& look = looks[rgb];
  if (!look)
    look = std::make_shared<engine::Material>(
        engine::Color::FromRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF),
        engine::Material::RenderMode::Opaque, "Zombie");
  return look;
}

}  // namespace

void ZombieSkin::Start() {
  if (!skinReference) return;
  const DataInGameHandler* data = DataInGameHandler::Instance();
  if (!data) return;
  skinReference->sharedMesh = data->SkinMesh;
  if (skinReference->sharedMaterial)
    skinReference->sharedMaterial->SetTexture("_BaseMap", data->SkinTexture);
  // The window draws the body's shape: it shows the skin by its texture's colour.
  if (data->SkinTexture)
    if (auto* shape = skinReference->GetComponent<engine::MeshRenderer>())
      shape->SetSharedMaterial(BodyLook(data->SkinTexture->color));
}
