// One fixed step and one frame of a level with a full horde: 300 zombies following the leader,
// who runs a wide circle and throws at the fire rate (five zombies a throw) into a city of
// houses and boundary walls. Each measured frame is Step(0.02): exactly one fixed step.
//   LevelFrame       the whole frame; its fixed-step part (from the frame's start to the end
//                    of the physics step and its contact events) is timed inside it
//   BareStep         the reference: the same ground, boxes and 300 capsules written directly
//                    against Bullet, each capsule's velocity set towards its place every step
//                    (no engine, no steering), as in bench/world_physics' BareBullet
// Per-step medians are printed at the end with the ratio fixed step / bare step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/pool/SpawnPool.h"
#include "engine/ui/FloatingTextManager.h"
#include "game/culling/NonStaticHideShowLOD.h"
#include "game/culling/PoolLOD.h"
#include "game/foundation/PoolKey.h"
#include "game/foundation/Tag.h"
#include "game/level/TextDamageUI.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/CameraRig.h"
#include "game/world/CameraRigSettings.h"
#include "game/world/IHouseTarget.h"
#include "game/world/ILevelController.h"
#include "game/world/Shooting.h"
#include "game/world/SpawnerZombie.h"
#include "game/world/TargetController.h"
#include "game/world/UpdateCheckListListener.h"
#include "game/world/WorldPrefabs.h"
#include "game/world/Zombie.h"

using engine::Vector3;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kZombies = 300;
constexpr int kHouses = 60;
constexpr float kDt = 0.02f;
constexpr float kCircle = 60.0f;   // the leader's path around the map's centre
constexpr int kWarmupSteps = 300;  // the horde gathers behind him
constexpr int kMeasuredSteps = 3000;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
}

// Houses: half of them along the leader's circle, so throws hit them.
std::vector<Vector3> HousePositions() {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<Vector3> out;
  for (int i = 0; i < kHouses; ++i) {
    if (i % 2) {
      out.push_back(Vector3(unit(rng) * 360 - 180, 3, unit(rng) * 360 - 180));
    } else {
      const float a = unit(rng) * 6.2831853f, r = kCircle + 25.0f + unit(rng) * 20.0f;
      out.push_back(Vector3(r * std::cos(a), 3, r * std::sin(a)));
    }
  }
  return out;
}

// The level controller: the joystick steers the leader round the circle.
class CircleLevel : public engine::Behaviour, public ILevelController {
 public:
  engine::Transform* leader = nullptr;
  int32_t count = 0;
  void Awake() override { ILevelController::Register(this, this); }
  Vector3 GetVectorTargetTouch() override {
    const Vector3 p = leader ? leader->position() : Vector3(0.0f);
    const Vector3 radial = engine::Math::Normalized(Vector3(p.x, 0.0f, p.z));
    // Tangent, with a pull back onto the circle.
    const float drift = (std::sqrt(p.x * p.x + p.z * p.z) - kCircle) / kCircle;
    const Vector3 d = Vector3(-radial.z, 0.0f, radial.x) - radial * drift;
    return Vector3(d.x, d.z, 0.0f);
  }
  int32_t GetZombiesCount() override { return count; }
  void OnChangeTextCountZombie(int32_t change) override { count += change; }
};

class BenchHouse : public engine::Behaviour, public IHouseTarget {
 public:
  long hits = 0;
  void OnGotHitByBullet(engine::Transform*, float) override { ++hits; }
};

struct LevelCounters {
  long throws = 0, launched = 0, contacts = 0;
};

struct Level {
  SpawnerZombie* spawner = nullptr;
  Shooting* shooting = nullptr;
  std::vector<BenchHouse*> houses;
};

Level BuildLevel() {
  using namespace engine;
  Runtime::Get().Reset();
  Time::fixedDeltaTime = kDt;
  SceneManager::CreateActiveScene("Level");
  Debug::SetPrintLevel(LogType::Error);
  DataInGameHandler::Instance();
  DifficultHandler::Instance()->MadCarDamage = 1.0f;
  Runtime::Get().Step(kDt);  // the managers' start-ups
  // Stats of a mid-game horde: damage 10, speed 1, health 5, bounce 2, a throw a second.
  DataInGameHandler::Instance()->upgradeValueArr = {10.0f, 1.0f, 5.0f, 2.0f, 1.0f};

  WorldPrefabs::ConfigureLayers();
  GameObject* ground = GameObject::Create("Ground");
  ground->tag = Tag::TAG_Ground;
  ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vector3(400, 1, 400));
  Level level;
  const auto houseLook = std::make_shared<engine::Material>(engine::Color(0.8f, 0.75f, 0.6f));
  for (const Vector3& p : HousePositions()) {
    GameObject* house = GameObject::Create("House");
    house->tag = Tag::TAG_House;
    house->transform()->SetPosition(p);
    house->AddComponent<BoxCollider>()->SetSize(Vector3(10, 6, 10));
    house->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, Vector3(10, 6, 10))
        ->SetSharedMaterial(houseLook);
    level.houses.push_back(house->AddComponent<BenchHouse>());
  }
  for (int side = 0; side < 4; ++side) {
    GameObject* wall = GameObject::Create("Boundary");
    wall->tag = Tag::TAG_Boundary;
    const float s = side % 2 ? 1.0f : -1.0f;
    wall->transform()->SetPosition(side < 2 ? Vector3(200 * s, 3, 0) : Vector3(0, 3, 200 * s));
    wall->AddComponent<BoxCollider>()->SetSize(side < 2 ? Vector3(2, 6, 400) : Vector3(400, 6, 2));
  }

  GameObject* rozidor = WorldPrefabs::BuildRozidor(Vector3(kCircle, 0, 0));
  GameObject* controller = GameObject::Create("Controller");
  controller->tag = Tag::TAG_Gameplay_Controller;
  auto* circle = controller->AddComponent<CircleLevel>();
  circle->leader = rozidor->transform();
  // The culling lists of a level, at their own period: the horde's and the pooled actors'.
  auto* culling = GameObject::Create("Culling")->AddComponent<UpdateCheckListListener>();
  auto* hordeList = GameObject::Create("Horde Culling")->AddComponent<NonStaticHideShowLOD>();
  hordeList->CanTurnOffCollider = true;
  hordeList->updateCheckListListener = culling;
  GameObject::Create("Pool Culling")->AddComponent<PoolLOD>()->updateCheckListListener = culling;
  // The floating feedback: blood at every launch and impacts where throws land, from "PoolUI".
  auto effect = [](const char* name, engine::Color color) {
    auto look = std::make_shared<engine::Material>(color, engine::Material::RenderMode::Fade);
    return engine::Prefab(name, [look](GameObject& go) {
      go.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Sphere, Vector3(1.0f))
          ->SetSharedMaterial(look);
    });
  };
  const engine::Prefab blood = effect("Blood", engine::Color(0.6f, 0.05f, 0.05f, 0.7f));
  const engine::Prefab impact = effect("Impact", engine::Color(1.0f, 0.85f, 0.4f, 0.7f));
  auto* effects = GameObject::Create(PoolKey::POOL_KEY_POOLUI)
                      ->AddComponent<engine::SpawnPool>(PoolKey::POOL_KEY_POOLUI);
  effects->AddTemplate(blood, 24);
  effects->AddTemplate(impact, 12);
  GameObject* feedback = GameObject::Create("Feedback");
  feedback->AddComponent<engine::FloatingTextManager>();
  feedback->AddComponent<TextDamageUI>();
  level.spawner =
      WorldPrefabs::BuildHorde(controller, rozidor->transform(), culling, kZombies, blood, impact);
  level.shooting = rozidor->GetComponent<Shooting>();
  rozidor->GetComponent<TargetController>()->SetIsFirstGamePlayTouch(true);
  // The level camera: its opening plays during the warm-up, then it follows and fades houses.
  CameraRig::Build(CameraRigSettings::LoadOrDefaults(), rozidor->transform());
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < kZombies; ++i) {
    const float r = 14.0f * std::sqrt(unit(rng)), a = unit(rng) * 6.2831853f;
    level.spawner->SpawnOne(Vector3(kCircle + r * std::cos(a), 0, r * std::sin(a)),
                            engine::Math::Identity());
  }
  return level;
}

struct Timings {
  std::vector<double> frame, fixed, bare;
  long flying = 0, houseHits = 0, thrown = 0;
};
Timings& Results() {
  static Timings t;
  return t;
}

void BM_LevelFrame(benchmark::State& state) {
  using engine::Runtime;
  Level level = BuildLevel();
  Clock::time_point frameStart, physicsEnd;
  Runtime::Get().AddSystem(
      engine::Phase::Input, [&] { frameStart = Clock::now(); }, INT_MIN);
  Runtime::Get().AddSystem(
      engine::Phase::Physics, [&] { physicsEnd = Clock::now(); }, INT_MAX);
  for (int i = 0; i < kWarmupSteps; ++i) Runtime::Get().Step(kDt);
  Timings& t = Results();
  long launchedSamples = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Runtime::Get().Step(kDt);
    const auto t1 = Clock::now();
    const double frame = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(frame);
    t.frame.push_back(frame * 1e6);
    t.fixed.push_back(std::chrono::duration<double>(physicsEnd - frameStart).count() * 1e6);
    for (engine::GameObject* z : level.spawner->getZombieSmallList())
      launchedSamples += z->GetComponent<Zombie>()->didILaunched;
  }
  for (BenchHouse* h : level.houses) t.houseHits += h->hits;
  t.flying = launchedSamples / std::max<long>(1, static_cast<long>(t.frame.size()));
  state.counters["horde"] = static_cast<double>(level.spawner->getZombieSmallList().size());
  state.counters["flying"] = static_cast<double>(t.flying);
  state.counters["houseHits"] = static_cast<double>(t.houseHits);
  engine::Runtime::Get().Reset();
}

// ------------------------------------------------------------------ bare Bullet reference

class BareWorld {
 public:
  BareWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    AddStatic(new btBoxShape(btVector3(200, 0.5f, 200)), btVector3(0, -0.5f, 0));
    for (const Vector3& p : HousePositions())
      AddStatic(new btBoxShape(btVector3(5, 3, 5)), btVector3(p.x, p.y, p.z));
    capsule_ = std::make_unique<btCapsuleShape>(0.4f, 1.0f);  // radius 0.4, 1.8 long in all
    btVector3 inertia;
    capsule_->calculateLocalInertia(1.0f, inertia);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < kZombies; ++i) {
      const float r = 14.0f * std::sqrt(unit(rng)), a = unit(rng) * 6.2831853f;
      slots_.push_back(Vector3(r * std::cos(a), 0, r * std::sin(a)));
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, capsule_.get(), inertia);
      info.m_startWorldTransform.setOrigin(
          btVector3(kCircle + slots_.back().x, 0.9f, slots_.back().z));
      auto body = std::make_unique<btRigidBody>(info);
      body->setAngularFactor(0.0f);
      world_->addRigidBody(body.get());
      bodies_.push_back(std::move(body));
    }
  }
  ~BareWorld() {
    for (auto& b : bodies_) world_->removeRigidBody(b.get());
    for (auto& o : statics_) world_->removeCollisionObject(o.get());
  }
  void Step(int step) {
    // The place each capsule heads for rides on a point that runs the leader's circle at 7.5/s.
    const float angle = 7.5f * step * kDt / kCircle;
    const Vector3 centre(kCircle * std::cos(angle), 0, kCircle * std::sin(angle));
    for (size_t i = 0; i < bodies_.size(); ++i) {
      btRigidBody* b = bodies_[i].get();
      const btVector3& p = b->getWorldTransform().getOrigin();
      Vector3 d = centre + slots_[i] - Vector3(p.x(), 0, p.z());
      d = engine::Math::ClampMagnitude(d * 2.0f, 12.0f);
      b->setLinearVelocity(btVector3(d.x, b->getLinearVelocity().y(), d.z));
      b->activate(true);
    }
    world_->stepSimulation(kDt, 0, kDt);
  }

 private:
  void AddStatic(btCollisionShape* shape, btVector3 at) {
    shapes_.emplace_back(shape);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shape);
    obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world_->addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    statics_.push_back(std::move(obj));
  }
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::unique_ptr<btCapsuleShape> capsule_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<Vector3> slots_;
};

void BM_BareStep(benchmark::State& state) {
  BareWorld world;
  int step = 0;
  for (int i = 0; i < kWarmupSteps; ++i) world.Step(step++);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    world.Step(step++);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    Results().bare.push_back(s * 1e6);
  }
}

}  // namespace

BENCHMARK(BM_BareStep)->Iterations(kMeasuredSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame)
    ->Iterations(kMeasuredSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const Timings& t = Results();
  std::printf("\nPer step, microseconds (%d measured after %d warm-up):\n", kMeasuredSteps,
              kWarmupSteps);
  std::printf("  %-24s %9s %9s\n", "", "median", "p95");
  std::printf("  %-24s %9.1f %9.1f   (target < 1500)\n", "level fixed step", Median(t.fixed),
              Percentile(t.fixed, 0.95));
  std::printf("  %-24s %9.1f %9.1f   (target < 2000)\n", "level frame", Median(t.frame),
              Percentile(t.frame, 0.95));
  std::printf("  %-24s %9.1f %9.1f\n", "bare Bullet step", Median(t.bare),
              Percentile(t.bare, 0.95));
  if (Median(t.bare) > 0 && !t.fixed.empty())
    std::printf("  fixed step / bare step = %.2f\n", Median(t.fixed) / Median(t.bare));
  std::printf("  zombies in flight (mean) %ld, house hits %ld\n", t.flying, t.houseHits);
  const double frame = Median(t.frame);
  std::printf("target level_frame %.1f us goal <= 1700 %s\n", frame,
              frame <= 1700.0 ? "pass" : "fail");
  return 0;
}
