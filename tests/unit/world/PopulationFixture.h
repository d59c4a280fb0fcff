/*
 * Sets up a level with data tables and pools of humans, soldiers and cars, and gives tests short
 * ways to reach what was spawned. SetUp loads the tables and fixes the difficulty values, then a
 * test calls BuildPopulation, and after it BuildSoldiers or BuildCars where needed, since these
 * lean on the controller and leader of the built level. Each builder keeps its spawner and looks
 * up its pool by name, and the query helpers read the pool's list of spawned objects. Mission
 * events take a separate path, from the observer hub into the recorder.
 */
#pragma once
// Shared by the population tests: the world fixture's level plus the shipped data tables (so the
// active mission follows the level to play), a recorder of mission events, and the human spawner
// with its pool.
#include <utility>
#include <vector>

#include "WorldFixture.h"
#include "engine/physics/Collider.h"
#include "game/data/Deserializer.h"
#include "game/data/ResourceHandler.h"
#include "game/foundation/IDMission.h"
#include "game/foundation/ObserverListener.h"
#include "game/progress/LevelHandler.h"
#include "game/world/Car.h"
#include "game/world/CarMadMovement.h"
#include "game/world/House.h"
#include "game/world/HumanBehavior.h"
#include "game/world/PatrolSoldier.h"
#include "game/world/PopulationPrefabs.h"
#include "game/world/Soldier.h"
#include "game/world/SpawnerLevelCar.h"
#include "game/world/SpawnerLevelHuman.h"
#include "game/world/SpawnerLevelMadCar.h"
#include "game/world/SpawnerSolider.h"

// Levels of the shipped tables by mission.
inline constexpr int16_t kKillHumanLevel = 0;
inline constexpr int16_t kBuildingLevel = 1;
inline constexpr int16_t kSoldierLevel = 2;
inline constexpr int16_t kVehicleLevel = 3;

class MissionRecorder : public engine::Behaviour {
 public:
  std::vector<std::pair<int16_t, int16_t>> events;
  void OnEnable() override {
    ObserverListener::Instance()->OnMissionExecute.Subscribe(this, &MissionRecorder::On);
  }
  void OnDisable() override {
    // The hub can be gone by the time the recorder is disabled, so a null instance is accepted
    // here, while OnEnable counts on having one.
    if (ObserverListener* hub = ObserverListener::Instance())
      hub->OnMissionExecute.Unsubscribe(this, &MissionRecorder::On);
  }
  void On(int16_t id, int16_t amount) { events.emplace_back(id, amount); }
  // Adds up amounts, not events: (3, 2) and (3, 5) give 7 for id 3.
  int Count(int16_t id) const {
    int n = 0;
    for (const auto& e : events) n += e.first == id ? e.second : 0;
    return n;
  }
};

class PopulationTest : public WorldTest {
 protected:
  void SetUp() override {
    Deserializer::Clear();
    // The path is set before ResourceHandler::Instance() is called below, so the tables are read
    // from the source tree.
    ResourceHandler::SetDataPath(HORDE_SOURCE_DIR "/content/data/tables.json");
    WorldTest::SetUp();
    ResourceHandler::Instance();
    LevelHandler::Instance();
    missions = engine::GameObject::Create("Missions")->AddComponent<MissionRecorder>();
    PlayLevel(kKillHumanLevel);
    DifficultHandler::Instance()->SpawnHumanRate = 0.0f;  // no walking humans unless asked
    DifficultHandler::Instance()->HouseHP = 10.0f;
  }

  static void PlayLevel(int16_t id) { DataInGameHandler::Instance()->SetIDLevelToPlay(id); }

  // The level with the human spawner; spawn points as given.
  void BuildPopulation(const std::vector<Vector3>& points = {}, int preload = 30) {
    // Has to come first: the controller found by tag and the leader's transform passed on below
    // belong to this level.
    BuildLevel();
    humans = PopulationPrefabs::BuildHumans(
        engine::GameObject::FindWithTag(Tag::TAG_Gameplay_Controller), rozidor->transform(), points,
        nullptr, {}, preload);
    humanPool = engine::PoolManager::TryGetPool("PoolHuman");
  }

  engine::GameObject* Controller() const {
    return engine::GameObject::FindWithTag(Tag::TAG_Gameplay_Controller);
  }
  void BuildSoldiers(const std::vector<PopulationPrefabs::Area>& areas) {
    soldiers = PopulationPrefabs::BuildSoldiers(Controller(), rozidor->transform(), areas);
    soldierPool = engine::PoolManager::TryGetPool("PoolSoldier");
  }
  void BuildCars(const std::vector<PopulationPrefabs::Parking>& parking,
                 const std::vector<Vector3>& loop = {}) {
    cars = PopulationPrefabs::BuildCars(Controller(), rozidor->transform(), parking, loop);
    // The builder returns just the car spawner; the police spawner is fetched from the controller
    // object, where it sits as well.
    police = Controller()->GetComponent<SpawnerLevelMadCar>();
    carPool = engine::PoolManager::TryGetPool("PoolCar");
  }
  template <class T>
  static std::vector<T*> Active(engine::SpawnPool* pool) {
    // Returns a copy, so a test may run frames while going through it, though an object can go
    // back to the pool meanwhile. Objects without a T are skipped.
    std::vector<T*> out;
    for (engine::GameObject* go : pool->spawned())
      if (T* t = go->GetComponent<T>()) out.push_back(t);
    return out;
  }

  // The leader stays at the origin (he sets off forward when his controller starts).
  void HoldLeader() {
    // Disabled before the velocity is cleared, so the controller cannot set it again.
    leader->SetEnabled(false);
    rozidor->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3(0.0f));
    rozidor->transform()->SetPosition(Vector3(0.0f, 0.05f, 0.0f));
  }

  // Active humans of the pool, walking or stunned.
  std::vector<HumanBehavior*> Humans(bool stunned) const {
    std::vector<HumanBehavior*> out;
    for (engine::GameObject* go : humanPool->spawned()) {
      auto* h = go->GetComponent<HumanBehavior>();
      if (h && h->IsStunned() == stunned) out.push_back(h);
    }
    return out;
  }
  HumanBehavior* SpawnHuman(Vector3 at, engine::Quaternion rotation = engine::Math::Identity()) {
    humans->SpawnOne(at, rotation);
    // Takes the last entry of the spawned list as the new human, which relies on the pool
    // appending. Needs BuildPopulation to have run.
    return humanPool->spawned().back()->GetComponent<HumanBehavior>();
  }
  size_t Horde() const { return spawner->getZombieSmallList().size(); }

  MissionRecorder* missions = nullptr;
  SpawnerLevelHuman* humans = nullptr;
  engine::SpawnPool* humanPool = nullptr;
  SpawnerSolider* soldiers = nullptr;
  engine::SpawnPool* soldierPool = nullptr;
  SpawnerLevelCar* cars = nullptr;
  SpawnerLevelMadCar* police = nullptr;
  engine::SpawnPool* carPool = nullptr;
};
