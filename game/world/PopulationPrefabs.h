#pragma once
// Builders of the city's population for the scene builders: templates of humans, soldiers, cars
// and meteors, the houses, the pools and the spawners on the level's controller object, with the
// references an editor would set. Art is procedural (coloured shapes), told apart by tag and name.
//
// A level scene, after WorldPrefabs::BuildHorde, calls BuildHumans first (houses, soldiers and
// cars release their humans through it), then BuildHouse per house and the other spawners.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

class House;
class SpawnerLevelCar;
class SpawnerLevelHuman;
class SpawnerLevelMadCar;
class SpawnerMeteor;
class SpawnerSolider;
class UpdateCheckListListener;

class PopulationPrefabs {
 public:
  PopulationPrefabs() = delete;

  // Physics layers of the population (the horde's are in WorldPrefabs and NumberConfig).
  static constexpr int kHumanLayer = 13;
  static constexpr int kSoldierLayer = 14;
  static constexpr int kSoldierReachLayer = 15;  // the soldier's trigger: meets the horde only
  static constexpr int kCarLayer = 16;
  static constexpr int kMeteorLayer = 17;
  static constexpr int kInertLayer = 18;  // markers, effects, patrol areas: meet nothing

  // The population's rows of the collision matrix. WorldPrefabs::ConfigureLayers calls it.
  static void ConfigureLayers();

  // A walking human: tagged "Human", capsule, body, steering agent, animator ("isBlown"),
  // HumanBehavior, stun stars (hidden) and a chat anchor.
  static engine::Prefab MakeHumanPrefab(const engine::Prefab& bloodFx = {});

  // The pool "PoolHuman" preloaded with `preload` humans and the SpawnerLevelHuman on
  // `gameplayController`, with its spawn points. Returns the spawner.
  static SpawnerLevelHuman* BuildHumans(engine::GameObject* gameplayController,
                                        engine::Transform* rozidor,
                                        const std::vector<engine::Vector3>& spawnPoints,
                                        UpdateCheckListListener* optimizeListener = nullptr,
                                        const engine::Prefab& bloodFx = {}, int preload = 60);

  // The shared look of the houses of `houseLevel` (1 to 5, clamped): their colour is the paint
  // (Material::kBaseMap) under a white base colour, so the camera's see-through tint and the
  // charring of a hit keep it.
  static const std::shared_ptr<engine::Material>& HouseLook(int houseLevel);

  // A house on the ground: a static box of `size` (centre at half its height above `at`), tagged
  // "House", with its House of `houseLevel`.
  static House* BuildHouse(const std::string& name, engine::Vector3 at, engine::Vector3 size,
                           int houseLevel, SpawnerLevelHuman* humanSpawner);

  // A patrol area: a spawn point whose (disabled, never colliding) BoxCollider spans 2 × halfX by
  // 2 × halfZ around `center`.
  static engine::Transform* MakePatrolArea(const std::string& name, engine::Vector3 center,
                                           float halfX, float halfZ, engine::Transform* parent);

  // A soldier: tagged "Soldier", kinematic capsule, PatrolSoldier, Soldier, its reach (a trigger
  // sphere of radius kSoldierReach on a child), hit-point bar, mission marker.
  static constexpr float kSoldierReach = 3.0f;
  static engine::Prefab MakeSoldierPrefab(const engine::Prefab& explosion = {});
  // A civilian car (police: with CarMadMovement and a light bar): tagged "Car", kinematic box,
  // Car, hit-point bar, mission marker.
  static engine::Prefab MakeCarPrefab(bool police, const engine::Prefab& explosion = {});

  // The pool "PoolSoldier" and the SpawnerSolider, one patrol area per spawn point (centre,
  // half-x, half-z).
  struct Area {
    engine::Vector3 center;
    float halfX, halfZ;
  };
  static SpawnerSolider* BuildSoldiers(engine::GameObject* gameplayController,
                                       engine::Transform* rozidor, const std::vector<Area>& areas,
                                       UpdateCheckListListener* optimizeListener = nullptr,
                                       const engine::Prefab& explosion = {});
  // The pool "PoolCar" with both kinds, the SpawnerLevelCar on the parking points (position,
  // yaw in degrees) and the SpawnerLevelMadCar on the police loop.
  struct Parking {
    engine::Vector3 at;
    float yaw;
  };
  static SpawnerLevelCar* BuildCars(engine::GameObject* gameplayController,
                                    engine::Transform* rozidor, const std::vector<Parking>& parking,
                                    const std::vector<engine::Vector3>& policeLoop,
                                    UpdateCheckListListener* optimizeListener = nullptr,
                                    const engine::Prefab& explosion = {});

  // A meteor: tagged "Burning Ground", a body under gravity, a trigger sphere, Meteor with the
  // marker and the burning ground it leaves.
  static constexpr float kMeteorRadius = 0.8f;
  static engine::Prefab MakeMeteorPrefab(const engine::Prefab& dangerZone,
                                         const engine::Prefab& burningGround);
  // The danger-zone marker, a red disc on the ground (spawned 2 units up, drawn below that).
  static engine::Prefab MakeDangerZonePrefab();
  // Where a meteor landed: a glowing orange patch, tagged "Burning Ground".
  static engine::Prefab MakeBurningGroundPrefab();
  // The pool "PoolBurningGround" and the SpawnerMeteor with its settings; the marker and the
  // burning ground go into the pool "PoolUI" when the level has one (the feedback's).
  struct MeteorTuning {
    float timeToWaitFirst = 10.0f, offsetY = 100.0f, power = 3000.0f;
  };
  static SpawnerMeteor* BuildMeteors(engine::GameObject* gameplayController,
                                     engine::Transform* rozidor, const MeteorTuning& tuning);

  // Gives a house block built elsewhere (tagged "House", with its BoxCollider and renderer) its
  // House; it finds the human spawner of the level before its first frame.
  static House* MakeHouseDestructible(engine::GameObject* house, int houseLevel);

  // A spawn point object under `parent` (may be null) at `at`.
  static engine::Transform* MakeSpawnPoint(const std::string& name, engine::Vector3 at,
                                           engine::Transform* parent);
};
