#pragma once
// Shared by the world tests: a small level (ground, the leader, the horde controller with its
// pool) over an empty world, stand-ins for the level controller, the floating feedback and the
// targets a thrown zombie meets, and helpers to spawn zombies and run time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/Tag.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/Bullet.h"
#include "game/world/CustomPhysicSteeringZombieAgent.h"
#include "game/world/ICarTarget.h"
#include "game/world/ICollectMissionPoint.h"
#include "game/world/IHouseTarget.h"
#include "game/world/ILevelController.h"
#include "game/world/ILevelFeedback.h"
#include "game/world/ISoldierTarget.h"
#include "game/world/Shooting.h"
#include "game/world/SpawnerZombie.h"
#include "game/world/TargetController.h"
#include "game/world/WorldPrefabs.h"
#include "game/world/Zombie.h"

using engine::Vector3;

// The level controller: a joystick value the test sets, and the HUD's horde count.
class FakeLevel : public engine::Behaviour, public ILevelController {
 public:
  Vector3 touch{0.0f};
  int32_t count = 0;
  std::vector<int32_t> changes;
  void Awake() override { ILevelController::Register(this, this); }
  void OnDestroy() override { ILevelController::Unregister(this); }
  Vector3 GetVectorTargetTouch() override { return touch; }
  int32_t GetZombiesCount() override { return count; }
  void OnChangeTextCountZombie(int32_t change) override {
    changes.push_back(change);
    if (change > 0 || count != 0) count += change;
  }
};

// The floating feedback: records what the world asks to show.
class FakeFeedback : public engine::Behaviour, public ILevelFeedback {
 public:
  std::vector<int> damages;
  int dieMessages = 0;
  std::vector<std::string> effects;  // template names
  void Awake() override { ILevelFeedback::Register(this, this); }
  void OnDestroy() override { ILevelFeedback::Unregister(this); }
  void ShowDamage(engine::Transform*, int damage) override { damages.push_back(damage); }
  void ShowDieMessage(engine::Transform*) override { ++dieMessages; }
  void ShowOffEffect(const engine::Prefab& effect, Vector3, engine::Quaternion, float) override {
    effects.push_back(effect.name());
  }
  std::vector<std::pair<int, int>> truckLoads;  // amount, missionRequire
  int truckLeavings = 0;
  void ShowLoadTruckText(engine::Transform*, int16_t amount, int16_t require) override {
    truckLoads.emplace_back(amount, require);
  }
  void ShowLeavingTruck(engine::Transform*) override { ++truckLeavings; }
  std::vector<engine::Transform*> chatter;  // where humans talked
  void ShowHumanWanderingText(engine::Transform* at) override { chatter.push_back(at); }
  // Kept effects (a meteor's marker): a plain object each, deactivated when handed back.
  std::vector<engine::GameObject*> kept;
  engine::GameObject* SpawnEffect(const engine::Prefab& effect, Vector3 at,
                                  engine::Quaternion) override {
    engine::GameObject* go = engine::GameObject::Create(effect.name());
    go->transform()->SetPosition(at);
    kept.push_back(go);
    return go;
  }
  void DespawnEffect(engine::GameObject* effect, float) override {
    if (effect) effect->SetActive(false);
  }
  int EffectCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : effects) n += e == name;
    return n;
  }
};

class FakeCar : public engine::Behaviour, public ICarTarget {
 public:
  bool mad = false;
  std::vector<float> hits;
  void DecreaseLives(Vector3, float damage) override { hits.push_back(damage); }
  bool IsMadCar() const override { return mad; }
};

class FakeSoldier : public engine::Behaviour, public ISoldierTarget {
 public:
  std::vector<int> hits;
  void decreaseLives(int damage) override { hits.push_back(damage); }
};

class FakeHouse : public engine::Behaviour, public IHouseTarget {
 public:
  std::vector<float> hits;
  void OnGotHitByBullet(engine::Transform*, float damage) override { hits.push_back(damage); }
};

class FakeMissionPoint : public engine::Behaviour, public ICollectMissionPoint {
 public:
  bool busy = false;
  int received = 0;
  bool IsBusy() const override { return busy; }
  void ReceiveZombie() override { ++received; }
};

struct Stats {
  float throwDamage = 10.0f;
  float speed = 1.0f;
  float health = 3.0f;
  float bounce = 2.0f;
  float fireRate = 1000.0f;  // no throws unless a test asks for them
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::SceneManager::CreateActiveScene("Level");
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    engine::Random::InitState(11);
    engine::Debug::SetSink([this](engine::LogType type, const std::string& line) {
      if (type == engine::LogType::Error) errors.push_back(line);
    });
    // The managers' start-ups fill the stats from the tables; the tests set their own after.
    DataInGameHandler::Instance();
    DifficultHandler::Instance();
    Frames(1);
    errors.clear();
    SetStats(Stats{});
    DifficultHandler::Instance()->MadCarDamage = 1.0f;
  }
  void TearDown() override {
    for (const std::string& e : errors) ADD_FAILURE() << "error logged: " << e;
    engine::Runtime::Get().Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::Debug::SetSink(nullptr);
  }

  static void SetStats(const Stats& s) {
    auto& v = DataInGameHandler::Instance()->upgradeValueArr;
    v = {s.throwDamage, s.speed, s.health, s.bounce, s.fireRate};
  }

  // Ground, leader at the origin facing +z, controller with the horde; the level controller and
  // the feedback when asked. Stats must be set before.
  void BuildLevel(int preload = 8, bool withLevel = true) {
    WorldPrefabs::ConfigureLayers();
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->tag = Tag::TAG_Ground;
    ground->transform()->SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(400.0f, 1.0f, 400.0f));
    rozidor = WorldPrefabs::BuildRozidor(Vector3(0.0f));
    leader = rozidor->GetComponent<TargetController>();
    shooting = rozidor->GetComponent<Shooting>();
    engine::GameObject* controller = engine::GameObject::Create("Controller");
    controller->tag = Tag::TAG_Gameplay_Controller;
    if (withLevel) level = controller->AddComponent<FakeLevel>();
    feedback = controller->AddComponent<FakeFeedback>();
    spawner = WorldPrefabs::BuildHorde(controller, rozidor->transform(), nullptr, preload);
  }

  Zombie* Spawn(Vector3 at) {
    const size_t before = spawner->getZombieSmallList().size();
    spawner->SpawnOne(at, engine::Math::Identity());
    if (spawner->getZombieSmallList().size() == before) return nullptr;
    return spawner->getZombieSmallList().back()->GetComponent<Zombie>();
  }
  // n zombies on a grid ahead of the leader.
  std::vector<Zombie*> SpawnMany(int n) {
    std::vector<Zombie*> out;
    for (int i = 0; i < n; ++i)
      out.push_back(
          Spawn(Vector3(float(i % 20) * 1.5f - 15.0f, 0.0f, 10.0f + float(i / 20) * 1.5f)));
    return out;
  }
  // A zombie taken off the ground and out of gravity, so that its velocity after a step is
  // exactly what its agent set.
  static void Float(Zombie* z, Vector3 at) {
    z->bodyReference->SetUseGravity(false);
    z->transform()->SetPosition(at);
  }
  // A static object with a tag and a box, for contacts.
  static engine::GameObject* Box(const std::string& tag, Vector3 at, Vector3 size,
                                 bool trigger = false) {
    engine::GameObject* go = engine::GameObject::Create(tag);
    go->tag = tag;
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
  static engine::Collision ContactWith(engine::GameObject* other) {
    engine::Collision c;
    c.gameObject = other;
    c.collider = other->GetComponent<engine::Collider>();
    return c;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step();
  }
  static void RunFor(double seconds) { engine::Runtime::Get().RunFor(seconds); }
  static int Played(const std::string& name) {
    return engine::AudioManager::NullBackend() ? engine::AudioManager::NullBackend()->CountOf(name)
                                               : -1;
  }
  static float GroundDistance(Vector3 a, Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
  }

  engine::GameObject* rozidor = nullptr;
  TargetController* leader = nullptr;
  Shooting* shooting = nullptr;
  FakeLevel* level = nullptr;
  FakeFeedback* feedback = nullptr;
  SpawnerZombie* spawner = nullptr;
  std::vector<std::string> errors;
};
