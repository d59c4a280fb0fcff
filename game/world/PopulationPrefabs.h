#pragma once
// Builders of the city's population for the scene builders: templates of humans, soldiers, cars
// and meteors, the houses, the pools and the spawners on the level's controller object, with the
// references an editor would set. Art is procedural (coloured shapes), told apart by tag and name.
//
// A level scene, after WorldPrefabs::BuildHorde, calls BuildHumans first (houses, soldiers and
// cars release their humans through it), then BuildHouse per house and the other spawners.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class House;
class SpawnerLevelHuman;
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
  static engine::Prefab MakeHumanPrefab(engine::Prefab bloodFx = {});

  // The pool "PoolHuman" preloaded with `preload` humans and the SpawnerLevelHuman on
  // `gameplayController`, with its spawn points. Returns the spawner.
  static SpawnerLevelHuman* BuildHumans(engine::GameObject* gameplayController,
                                        engine::Transform* rozidor,
                                        const std::vector<engine::Vector3>& spawnPoints,
                                        UpdateCheckListListener* optimizeListener = nullptr,
                                        engine::Prefab bloodFx = {}, int preload = 60);

  // A house on the ground: a static box of `size` (centre at half its height above `at`), tagged
  // "House", with its House of `houseLevel`.
  static House* BuildHouse(const std::string& name, engine::Vector3 at, engine::Vector3 size,
                           int houseLevel, SpawnerLevelHuman* humanSpawner);

  // Gives a house block built elsewhere (tagged "House", with its BoxCollider and renderer) its
  // House; it finds the human spawner of the level before its first frame.
  static House* MakeHouseDestructible(engine::GameObject* house, int houseLevel);

  // A spawn point object under `parent` (may be null) at `at`.
  static engine::Transform* MakeSpawnPoint(const std::string& name, engine::Vector3 at,
                                           engine::Transform* parent);
};
