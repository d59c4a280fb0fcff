/*
 * Turns a city map into the scene of a playable level: solid boxes for the ground, houses,
 * scenery, barriers and walls, then the leader, horde, population, HUD and camera. When the map
 * comes from a file and does not load, nothing is built and the player goes back to the start
 * menu. The order of building matters, because later steps take what earlier ones made: culling
 * parents before the houses under them, the leader before the horde, population and camera that
 * use its transform, and the barriers before the mission points.
 */
#include "content/scenes/CityLevelScene.h"

#include <memory>

#include "content/citymap/CityMapLoader.h"
#include "content/scenes/CullingScene.h"
#include "content/scenes/LevelFeedbackBuilder.h"
#include "content/scenes/LevelHudBuilder.h"
#include "content/scenes/MissionPointsBuilder.h"
#include "content/scenes/PopulationBuilder.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/CanvasScaler.h"
#include "game/foundation/NavigateScene.h"
#include "game/foundation/Tag.h"
#include "game/level/CanvasLevel.h"
#include "game/menus/RatioChecker.h"
#include "game/world/CameraRig.h"
#include "game/world/CameraRigSettings.h"
#include "game/world/PopulationPrefabs.h"
#include "game/world/WorldPrefabs.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Material;
using engine::Vector3;

constexpr float kWallHeight = 4.0f;
constexpr float kStreetThickness = 0.05f;  // drawn just above the ground, never solid

std::shared_ptr<Material> Look(const char* name, engine::Color color) {
  return std::make_shared<Material>(color, Material::RenderMode::Opaque, name);
}

// One material per look, shared by all the objects drawn with it. Houses are the exception: theirs
// comes from PopulationPrefabs by level.
struct Looks {
  std::shared_ptr<Material> ground = Look("Ground", engine::Color::FromRGB(110, 140, 95));
  std::shared_ptr<Material> street = Look("Street", engine::Color::FromRGB(70, 72, 78));
  std::shared_ptr<Material> wall = Look("Boundary", engine::Color::FromRGB(90, 90, 96));
  std::shared_ptr<Material> barrier = Look("Barrier", engine::Color::FromRGB(230, 120, 30));
  std::shared_ptr<Material> tree = Look("Tree", engine::Color::FromRGB(40, 110, 50));
  std::shared_ptr<Material> prop = Look("Scenery", engine::Color::FromRGB(150, 140, 120));
};

// Draws `go` as a box of `size` centred on it.
void Draw(GameObject* go, Vector3 size, const std::shared_ptr<Material>& look) {
  auto* r = go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, size);
  r->meshName = look->name;
  r->SetSharedMaterial(look);
}

// A static solid box (no rigid body) standing on the ground over `footprint`.
GameObject* Block(const std::string& name, const char* tag, const MapRect& footprint, float height,
                  const std::shared_ptr<Material>& look, engine::Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name);
  go->tag = tag;
  // Parented before it is placed, so the position set below is the final one. A null parent leaves
  // the block at the scene's root.
  if (parent) go->transform()->SetParent(parent, false);
  Vector3 centre = footprint.Centre();
  // The box is centred on its object, so half the height lifts its base to y = 0: a house 6 high
  // has its centre at 3.
  centre.y = height * 0.5f;
  go->transform()->SetPosition(centre);
  const Vector3 size(footprint.SizeX(), height, footprint.SizeZ());
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
  Draw(go, size, look);
  return go;
}

// Goes through NavigateScene when there is one; otherwise, as when a level is started without it,
// the start scene is loaded directly.
void BackToStartMenu() {
  if (NavigateScene* nav = NavigateScene::Instance())
    nav->LoadStartMenu(SpecialLoadStartScene::NormalLoad, 0.0f);
  else
    (void)engine::SceneManager::LoadSceneAsync(NavigateScene::START_SCENE);
}

}  // namespace

void BuildCityLevel(const CityMap& map) {
  WorldPrefabs::ConfigureLayers();
  const Looks looks;
  const MapRect ground = map.Ground();

  GameObject* groundGo = Block("Ground", Tag::TAG_Ground, ground, 1.0f, looks.ground);
  // Block stands things on the ground, which would put this slab's top at y = 1. Moving its centre
  // from 0.5 to -0.5 brings the top to 0, the level everything else stands on.
  groundGo->transform()->SetPosition(Vector3(0.0f, -0.5f, 0.0f));

  GameObject* streets = GameObject::Create("Streets");
  int n = 0;
  for (const MapRect& s : map.streets) {
    GameObject* go = GameObject::Create("Street " + std::to_string(++n));
    go->transform()->SetParent(streets->transform(), false);
    Vector3 centre = s.Centre();
    // The strip's underside lies at 0 and its top at 0.05, enough to keep it from flickering
    // against the ground's surface. It gets no collider, so nothing trips on its edge.
    centre.y = kStreetThickness * 0.5f;
    go->transform()->SetPosition(centre);
    Draw(go, Vector3(s.SizeX(), kStreetThickness, s.SizeZ()), looks.street);
  }

  // Culling parents hold the houses and scenery that name them; the rest stands at the root.
  std::vector<engine::Transform*> parents;
  // Made in the map's order, so that an index stored in a house or a piece of scenery finds its
  // parent here.
  for (const MapCullingParent& p : map.cullingParents)
    parents.push_back(GameObject::Create(p.name)->transform());
  // kNoCullingParent is -1 and gives null, which Block takes as the root; other indices must lie
  // within the list.
  auto parentOf = [&](int index) { return index >= 0 ? parents[size_t(index)] : nullptr; };

  for (const MapHouse& h : map.houses) {
    GameObject* house =
        Block(h.name.empty() ? "House" : h.name, Tag::TAG_House, h.footprint, h.height,
              PopulationPrefabs::HouseLook(h.level), parentOf(h.cullingParent));
    // The level that chose the look also sets up the destruction, so the two agree.
    PopulationPrefabs::MakeHouseDestructible(house, h.level);
  }
  for (const MapScenery& s : map.scenery) {
    // An unnamed piece is called after its kind. Only "tree" has a look of its own.
    Block(s.name.empty() ? s.kind : s.name, "Untagged", s.footprint, s.height,
          s.kind == "tree" ? looks.tree : looks.prop, parentOf(s.cullingParent));
  }

  // Barriers close streets in the ordinary levels; the special level opens them.
  GameObject* barriers = GameObject::Create("Barriers");
  // Kept beside the parent object because BuildMissionPoints needs the barriers themselves, to
  // open them in the special level.
  std::vector<GameObject*> barrierList;
  for (const MapBarrier& b : map.barriers)
    barrierList.push_back(Block(b.name.empty() ? "Barrier" : b.name, Tag::TAG_Boundary, b.footprint,
                                b.height, looks.barrier, barriers->transform()));

  // Walls along the ground's edges keep the leader and the thrown zombies on the map.
  const float hx = map.sizeX * 0.5f, hz = map.sizeZ * 0.5f;
  // Each wall is 1 unit thick and lies wholly outside the ground: with a half size of 100 this one
  // runs from z = 100 to 101, so no playable space is lost.
  Block("Boundary North", Tag::TAG_Boundary, {-hx, hz, hx, hz + 1.0f}, kWallHeight, looks.wall);
  Block("Boundary South", Tag::TAG_Boundary, {-hx, -hz - 1.0f, hx, -hz}, kWallHeight, looks.wall);
  Block("Boundary East", Tag::TAG_Boundary, {hx, -hz, hx + 1.0f, hz}, kWallHeight, looks.wall);
  Block("Boundary West", Tag::TAG_Boundary, {-hx - 1.0f, -hz, -hx, hz}, kWallHeight, looks.wall);

  // Built ahead of the horde, population and camera, which all receive its transform.
  GameObject* rozidor = WorldPrefabs::BuildRozidor(map.leaderStart);

  GameObject* controller = GameObject::Create("Gameplay Controller");
  controller->tag = Tag::TAG_Gameplay_Controller;
  // The one listener is passed to the horde and the population, and gets its lists at the end.
  UpdateCheckListListener* culling = BuildCullingListener();
  const LevelEffects effects = MakeLevelEffects();
  BuildLevelFeedback(effects);
  WorldPrefabs::BuildHorde(controller, rozidor->transform(), culling, 300, effects.blood,
                           effects.impact);
  // Trucks and cannons stand only in the map's special level, where the barriers go.
  (void)BuildMissionPoints(map.escapeTrucks, map.cannons, barrierList, effects);
  BuildPopulation(PopulationLayoutFromMap(map), controller, rozidor->transform(), culling,
                  &effects);

  CanvasLevel* hud = BuildLevelHud();
  // As the menus: a landscape window scales the HUD by height, so it stays on screen.
  hud->gameObject()->AddComponent<RatioChecker>()->scaler =
      hud->GetComponent<engine::CanvasScaler>();

  CameraRig::Build(CameraRigSettings::LoadOrDefaults(), rozidor->transform());

  // Carries the same names the parent objects were created with, so the lists and the scene agree
  // on them.
  std::vector<CullingSettings::Scenery> cullingScenery;
  for (const MapCullingParent& p : map.cullingParents)
    cullingScenery.push_back({p.name, p.canTurnOffCollider});
  BuildCullingLists("city", culling, cullingScenery);
}

// Returns false after logging the loader's message and starting the way back to the menu; the
// caller has nothing left to clean up.
bool BuildCityLevelFromFile(const std::string& path) {
  const CityMapLoadResult loaded = CityMapLoader::LoadFile(path);
  if (!loaded.map) {
    engine::Debug::LogError("The level's map does not load: " + loaded.error);
    BackToStartMenu();
    return false;
  }
  BuildCityLevel(*loaded.map);
  return true;
}

// The result is dropped because a failure has already been dealt with. Index 0 loads map1.tmj.
void BuildCityLevelScene(int mapIndex) {
  (void)BuildCityLevelFromFile(CityMapLoader::DefaultMapPath(mapIndex));
}

}  // namespace content
