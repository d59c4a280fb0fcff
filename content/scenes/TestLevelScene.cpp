#include "content/scenes/TestLevelScene.h"

#include "content/levels/PopulationLayoutReader.h"
#include "content/scenes/CullingScene.h"
#include "content/scenes/LevelFeedbackBuilder.h"
#include "content/scenes/LevelHudBuilder.h"
#include "content/scenes/PopulationBuilder.h"
#include "content/scenes/TestLevelMissions.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/CanvasScaler.h"
#include "game/foundation/Tag.h"
#include "game/level/CanvasLevel.h"
#include "game/menus/RatioChecker.h"
#include "game/world/CameraRig.h"
#include "game/world/CameraRigSettings.h"
#include "game/world/WorldPrefabs.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// A static box (no rigid body): `position` is its centre, `size` its extents. Drawn with
// `look` when one is given.
GameObject* Box(const char* name, const char* tag, Vector3 position, Vector3 size,
                std::shared_ptr<engine::Material> look = nullptr) {
  GameObject* go = GameObject::Create(name);
  go->tag = tag;
  go->transform()->SetPosition(position);
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
  if (look) {
    auto* r = go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, size);
    r->meshName = look->name;
    r->SetSharedMaterial(std::move(look));
  }
  return go;
}

std::shared_ptr<engine::Material> Look(const char* name, engine::Color color) {
  return std::make_shared<engine::Material>(color, engine::Material::RenderMode::Opaque, name);
}

}  // namespace

void BuildTestLevelScene() {
  WorldPrefabs::ConfigureLayers();

  // The city's size, houses and population are the level's data.
  const PopulationLayout layout = LoadPopulationLayout(PopulationLayoutReader::TestLevelPath());
  const float h = layout.halfSize;
  Box("Ground", Tag::TAG_Ground, Vector3(0.0f, -0.5f, 0.0f), Vector3(2 * h, 1.0f, 2 * h),
      Look("Ground", engine::Color::FromRGB(120, 125, 130)));
  // Low walls along the ground's edges keep the leader and the horde on the map; thrown zombies
  // stay on screen by the walls that travel with the camera.
  const auto edgeLook = Look("Edge", engine::Color::FromRGB(95, 100, 105));
  Box("Edge North", "Untagged", Vector3(0.0f, 0.5f, h), Vector3(2 * h, 1.0f, 1.0f), edgeLook);
  Box("Edge South", "Untagged", Vector3(0.0f, 0.5f, -h), Vector3(2 * h, 1.0f, 1.0f), edgeLook);
  Box("Edge East", "Untagged", Vector3(h, 0.5f, 0.0f), Vector3(1.0f, 1.0f, 2 * h), edgeLook);
  Box("Edge West", "Untagged", Vector3(-h, 0.5f, 0.0f), Vector3(1.0f, 1.0f, 2 * h), edgeLook);

  GameObject* rozidor = WorldPrefabs::BuildRozidor(Vector3(0.0f));

  GameObject* controller = GameObject::Create("Gameplay Controller");
  controller->tag = Tag::TAG_Gameplay_Controller;
  UpdateCheckListListener* culling = BuildCullingListener();
  const LevelEffects effects = MakeLevelEffects();
  BuildLevelFeedback(effects);
  WorldPrefabs::BuildHorde(controller, rozidor->transform(), culling, 300, effects.blood,
                           effects.impact);
  BuildTestLevelMissions(layout, effects);
  BuildPopulation(layout, controller, rozidor->transform(), culling, &effects);

  CanvasLevel* hud = BuildLevelHud();
  // As the menus: a landscape window scales the HUD by height, so it stays on screen.
  hud->gameObject()->AddComponent<RatioChecker>()->scaler =
      hud->GetComponent<engine::CanvasScaler>();

  CameraRig::Build(CameraRigSettings::LoadOrDefaults(), rozidor->transform());

  BuildCullingLists("test", culling);
}

}  // namespace content
