/*
 * Sets up the level that the benchmarks measure, from single pieces up to a whole city.
 * StartLevelScene has to come first, because it resets the runtime and starts the managers whose
 * values the other functions fill in. The spawn-rate setters write to the shared DifficultHandler,
 * while the builders create objects in the active scene. BuildFirstCity shows the full order:
 * scene, rates, ground and blocks, leader rig, spawners, culling lists, one start-up frame, then
 * the horde.
 */
#include "bench/support/BenchLevel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "bench/support/CircleLevel.h"
#include "content/citymap/CityMapLoader.h"
#include "content/scenes/PopulationBuilder.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "game/culling/NonStaticHideShowLOD.h"
#include "game/culling/PoolLOD.h"
#include "game/culling/StaticHideShowLOD.h"
#include "game/foundation/Tag.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/SpawnerZombie.h"
#include "game/world/TargetController.h"
#include "game/world/UpdateCheckListListener.h"
#include "game/world/WorldPrefabs.h"

namespace bench {

using engine::GameObject;
using engine::Vector3;

void StartLevelScene(double firstFrame, const HordeStats& stats) {
  using namespace engine;
  Runtime::Get().Reset();
  Time::fixedDeltaTime = kFixedStep;
  SceneManager::CreateActiveScene("Level");
  Debug::SetPrintLevel(LogType::Error);
  DataInGameHandler::Instance();
  DifficultHandler::Instance();
  Runtime::Get().Step(firstFrame);  // the managers' start-ups
  // Written after the start-up frame, so these stats stand whatever the managers' start-ups put
  // there.
  DataInGameHandler::Instance()->upgradeValueArr = stats;
  WorldPrefabs::ConfigureLayers();
}

// Leaves SpawnRocketRate and MeteorDamage as they are, so after SetHardDensity in the same scene
// those two keep the hard values.
void SetLargestSpawnCounts() {
  DifficultHandler* d = DifficultHandler::Instance();
  d->SpawnHumanRate = 39.5f;
  d->SpawnSoldierRate = 11.8f;
  d->SpawnCarRate = 11.4f;
  d->SpawnMadCarRate = 8.0f;
  d->SoldierHP = 5.0f;
  d->SoldierSpeed = 1.5f;
  d->SoldierDamage = 1.0f;
  d->CarHP = 3.0f;
  d->MadCarHP = 4.0f;
  d->MadCarDamage = 1.0f;
  d->HouseHP = 10.0f;
}

void SetHardDensity() {
  DifficultHandler* d = DifficultHandler::Instance();
  d->SpawnHumanRate = 31.6f;
  d->SpawnSoldierRate = 11.8f;
  d->SpawnCarRate = 9.1f;
  d->SpawnMadCarRate = 8.0f;
  d->SpawnRocketRate = 3.3f;
  d->SoldierHP = 30.0f;
  d->SoldierSpeed = 2.5f;
  d->SoldierDamage = 2.0f;
  d->HouseHP = 60.0f;
  d->CarHP = 20.0f;
  d->MadCarHP = 26.0f;
  d->MadCarDamage = 2.9f;
  d->MeteorDamage = 3.4f;
}

void BuildGround(float sizeX, float sizeZ, float thickness) {
  GameObject* ground = GameObject::Create("Ground");
  ground->tag = Tag::TAG_Ground;
  // The box is centred on its position, so a slab 1 thick sits at -0.5 and its top comes out at 0.
  ground->transform()->SetPosition(Vector3(0, -0.5f * thickness, 0));
  ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(sizeX, thickness, sizeZ));
}

LevelRig BuildLevelRig() {
  LevelRig rig;
  // The leader starts on the circle itself, at (60, 0, 0), so CircleLevel has no drift to correct
  // at first.
  rig.leader = WorldPrefabs::BuildRozidor(Vector3(kCircle, 0, 0));
  rig.controller = GameObject::Create("Controller");
  rig.controller->tag = Tag::TAG_Gameplay_Controller;
  auto* circle = rig.controller->AddComponent<CircleLevel>();
  circle->leader = rig.leader->transform();
  circle->radius = kCircle;
  rig.culling = GameObject::Create("Culling")->AddComponent<UpdateCheckListListener>();
  return rig;
}

CullingLists BuildCullingLists(UpdateCheckListListener* listener) {
  CullingLists lists;
  lists.horde = GameObject::Create("Horde Culling")->AddComponent<NonStaticHideShowLOD>();
  lists.horde->CanTurnOffCollider = true;
  lists.horde->updateCheckListListener = listener;
  lists.pool = GameObject::Create("Pool Culling")->AddComponent<PoolLOD>();
  lists.pool->updateCheckListListener = listener;
  return lists;
}

std::vector<Vector3> SpawnDisc(int count, float radius) {
  // The fixed seed makes runs comparable; changing it, or the order of the draws below, moves
  // every place.
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<Vector3> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The square root spreads places evenly by area: with radius 14, a draw of 0.25 gives r = 7,
    // and the disc inside 7 holds a quarter of the area. The radius is drawn before the angle.
    const float r = radius * std::sqrt(unit(rng)), a = unit(rng) * 6.2831853f;
    out.push_back(Vector3(r * std::cos(a), 0, r * std::sin(a)));
  }
  return out;
}

void FillHorde(SpawnerZombie* horde, const std::vector<Vector3>& places) {
  // Places are offsets from the leader's start, not world positions: (3, 0, 0) spawns at x = 63.
  for (const Vector3& offset : places)
    horde->SpawnOne(Vector3(kCircle, 0, 0) + offset, engine::Math::Identity());
}

namespace {

// A static box with its look, standing on the ground over `footprint`.
void Block(const MapRect& footprint, float height, engine::Transform* parent) {
  GameObject* go = GameObject::Create("Block", parent);
  go->tag = Tag::TAG_House;
  // Raised by half the height so that the base rests at 0: a block 6 high is centred at 3.
  go->transform()->SetPosition(Vector3(footprint.Centre().x, height * 0.5f, footprint.Centre().z));
  const Vector3 size(footprint.SizeX(), height, footprint.SizeZ());
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
  go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, size);
}

}  // namespace

FirstCity BuildFirstCity(const FirstCityOptions& options) {
  using namespace engine;
  // Loaded before the scene is touched, as everything below needs the map; a failed load ends the
  // whole process with status 1.
  const CityMapLoadResult loaded = CityMapLoader::LoadFile(CityMapLoader::DefaultMapPath(0));
  if (!loaded.map) {
    std::fprintf(stderr, "the first city's map does not load: %s\n", loaded.error.c_str());
    std::exit(1);
  }
  const CityMap& map = *loaded.map;
  StartLevelScene(options.frame, options.stats);
  SetLargestSpawnCounts();
  BuildGround(map.sizeX, map.sizeZ);

  // Kept in the order of map.cullingParents, because blocks refer to their parent by index and the
  // scenery lists below are matched the same way.
  std::vector<Transform*> parents;
  for (const MapCullingParent& p : map.cullingParents)
    parents.push_back(GameObject::Create(p.name)->transform());
  // A negative index means no parent; any other must be below the number of culling parents, as it
  // is not checked.
  auto parentOf = [&](int index) { return index >= 0 ? parents[size_t(index)] : nullptr; };
  for (const MapHouse& h : map.houses) Block(h.footprint, h.height, parentOf(h.cullingParent));
  for (const MapScenery& s : map.scenery) Block(s.footprint, s.height, parentOf(s.cullingParent));

  FirstCity city;
  const LevelRig rig = BuildLevelRig();
  // The pool is built for the same number of zombies that FillHorde spawns at the end.
  city.horde = WorldPrefabs::BuildHorde(rig.controller, rig.leader->transform(), rig.culling,
                                        options.zombies);
  content::BuildPopulation(content::PopulationLayoutFromMap(map), rig.controller,
                           rig.leader->transform(), rig.culling);
  rig.leader->GetComponent<TargetController>()->SetIsFirstGamePlayTouch(true);

  city.lists = BuildCullingLists(rig.culling);
  for (size_t i = 0; i < parents.size(); ++i) {
    auto* list = parents[i]->gameObject()->AddComponent<StaticHideShowLOD>();
    list->canTurnOffCollider = map.cullingParents[i].canTurnOffCollider;
    city.sceneryLists.push_back(list);
  }
  // The long interval is set before the step below, so it is already in place when the lists start
  // up.
  if (options.parkLists) {
    constexpr float kParked = 1e9f;
    city.lists.horde->refreshTime = kParked;
    city.lists.pool->refreshTime = kParked;
    for (StaticHideShowLOD* list : city.sceneryLists) list->refreshTime = kParked;
  }
  Runtime::Get().Step(options.frame);  // the lists' start-ups
  // Spawned after that step, so no frame has run with the horde present when the caller gets the
  // city.
  FillHorde(city.horde, SpawnDisc(options.zombies, 14.0f));
  return city;
}

}  // namespace bench
