// One culling pass of a level: the horde's hide-show list over 300 zombies, the pooled actors'
// list over the city's population, and a scenery list over 400 props, while the leader runs a
// wide circle so that objects keep crossing the area's boundary. Between two measured passes
// the world runs 0.2 s (ten steps, not measured), as the lists' own period would; the lists'
// routines are parked so that only the measured passes run.
//   CullingPass   all three lists one after the other: the figure the target is about
// Per-list medians are printed at the end, with the number of objects each pass switched.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/SpawnPool.h"
#include "game/culling/NonStaticHideShowLOD.h"
#include "game/culling/PoolLOD.h"
#include "game/culling/StaticHideShowLOD.h"
#include "game/foundation/Tag.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/IDespawnable.h"
#include "game/world/ILevelController.h"
#include "game/world/ISpawner.h"
#include "game/world/SpawnerZombie.h"
#include "game/world/TargetController.h"
#include "game/world/UpdateCheckListListener.h"
#include "game/world/WorldPrefabs.h"

using engine::Vector3;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kZombies = 300;
constexpr int kProps = 400;
constexpr float kDt = 0.02f;
constexpr float kCircle = 60.0f;  // the leader's path around the map's centre
constexpr float kHalfMap = 180.0f;
constexpr int kWarmupPasses = 20;
constexpr int kMeasuredPasses = 2000;
constexpr int kStepsBetweenPasses = 10;  // 0.2 s

// The population of a city level: walking humans, soldiers, parked cars, police cars.
constexpr int kHumans = 60, kSoldiers = 20, kCars = 20, kPolice = 4;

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

class CircleLevel : public engine::Behaviour, public ILevelController {
 public:
  engine::Transform* leader = nullptr;
  int32_t count = 0;
  void Awake() override { ILevelController::Register(this, this); }
  Vector3 GetVectorTargetTouch() override {
    const Vector3 p = leader ? leader->position() : Vector3(0.0f);
    const Vector3 radial = engine::Math::Normalized(Vector3(p.x, 0.0f, p.z));
    const float drift = (std::sqrt(p.x * p.x + p.z * p.z) - kCircle) / kCircle;
    const Vector3 d = Vector3(-radial.z, 0.0f, radial.x) - radial * drift;
    return Vector3(d.x, d.z, 0.0f);
  }
  int32_t GetZombiesCount() override { return count; }
  void OnChangeTextCountZombie(int32_t change) override { count += change; }
};

class BenchSpawner;

// A pooled actor of the population: body, capsule, renderer; police cars refuse to go.
class BenchActor : public engine::Behaviour, public IDespawnable {
 public:
  BenchSpawner* spawner = nullptr;
  bool police = false;
  void DespawnOutSideCameraView() override;
};

// Keeps `count` actors alive in the ring around the leader where the city's spawners put them
// (squared distance 500 to 4500), announcing spawns and despawns to the culling listener.
class BenchSpawner : public engine::Behaviour, public ISpawner {
 public:
  engine::Ref<UpdateCheckListListener> optimizeListener;
  engine::Transform* leader = nullptr;
  engine::SpawnPool* pool = nullptr;
  engine::Prefab actor;
  int count = 0;
  bool police = false;
  int alive = 0;
  long despawned = 0;
  std::mt19937 rng{3};

  void Refill() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    while (alive < count) {
      const Vector3 c = leader->position();
      const float r = std::sqrt(500.0f + unit(rng) * 4000.0f), a = unit(rng) * 6.2831853f;
      SpawnOne(Vector3(c.x + r * std::cos(a), 0.0f, c.z + r * std::sin(a)),
               engine::Math::Identity());
    }
  }
  void SpawnOne(Vector3 at, engine::Quaternion rotation) override {
    engine::GameObject* go = pool->Spawn(actor, at, rotation);
    auto* a = go->GetComponent<BenchActor>();
    a->spawner = this;
    a->police = police;
    ++alive;
    if (optimizeListener)
      optimizeListener->OnUpdatePoolOptimize.Raise(UpdateCheckListListener::kSpawned,
                                                   go->transform());
  }
  void DespawnOne(engine::GameObject* target) override {
    if (optimizeListener)
      optimizeListener->OnUpdatePoolOptimize.Raise(UpdateCheckListListener::kDespawned,
                                                   target->transform());
    pool->Despawn(target);
    --alive;
    ++despawned;
  }
};

void BenchActor::DespawnOutSideCameraView() {
  if (!police && spawner) spawner->DespawnOne(gameObject());
}

engine::Prefab ActorPrefab(const char* name, const char* tag, Vector3 size) {
  return engine::Prefab(name, [tag, size](engine::GameObject& go) {
    go.tag = tag;
    auto* capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(size.x * 0.5f);
    capsule->SetHeight(size.y);
    capsule->SetCenter(Vector3(0.0f, size.y * 0.5f, 0.0f));
    auto* body = go.AddComponent<engine::Rigidbody>();
    body->SetFreezeRotation(true);
    go.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Capsule, size);
    go.AddComponent<BenchActor>();
  });
}

struct Level {
  SpawnerZombie* horde = nullptr;
  NonStaticHideShowLOD* hordeList = nullptr;
  PoolLOD* poolList = nullptr;
  StaticHideShowLOD* sceneryList = nullptr;
  std::vector<BenchSpawner*> population;
};

Level BuildLevel() {
  using namespace engine;
  Runtime::Get().Reset();
  Time::fixedDeltaTime = kDt;
  SceneManager::CreateActiveScene("Level");
  Debug::SetPrintLevel(LogType::Error);
  DataInGameHandler::Instance();
  DifficultHandler::Instance()->MadCarDamage = 1.0f;
  Runtime::Get().Step(kDt);
  DataInGameHandler::Instance()->upgradeValueArr = {10.0f, 1.0f, 5.0f, 2.0f, 1000.0f};

  WorldPrefabs::ConfigureLayers();
  GameObject* ground = GameObject::Create("Ground");
  ground->tag = Tag::TAG_Ground;
  ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vector3(2 * kHalfMap, 1, 2 * kHalfMap));

  // Props: a box each with a renderer and two parts, spread over the map.
  GameObject* scenery = GameObject::Create("Scenery");
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < kProps; ++i) {
    GameObject* prop = GameObject::Create("Prop", scenery->transform());
    prop->transform()->SetPosition(
        Vector3(unit(rng) * 2 * kHalfMap - kHalfMap, 1.0f, unit(rng) * 2 * kHalfMap - kHalfMap));
    prop->AddComponent<BoxCollider>()->SetSize(Vector3(1, 2, 1));
    prop->AddComponent<MeshRenderer>(PrimitiveType::Box, Vector3(1, 2, 1));
    GameObject::Create("Top", prop->transform());
    GameObject::Create("Base", prop->transform());
  }

  Level level;
  GameObject* rozidor = WorldPrefabs::BuildRozidor(Vector3(kCircle, 0, 0));
  auto* listener = GameObject::Create("Culling")->AddComponent<UpdateCheckListListener>();
  GameObject* controller = GameObject::Create("Controller");
  controller->tag = Tag::TAG_Gameplay_Controller;
  controller->AddComponent<CircleLevel>()->leader = rozidor->transform();
  level.horde = WorldPrefabs::BuildHorde(controller, rozidor->transform(), listener, kZombies);
  rozidor->GetComponent<TargetController>()->SetIsFirstGamePlayTouch(true);

  // The lists, their own routines parked: the benchmark runs the passes.
  constexpr float kParked = 1e9f;
  level.hordeList = GameObject::Create("Horde Culling")->AddComponent<NonStaticHideShowLOD>();
  level.hordeList->CanTurnOffCollider = true;
  level.hordeList->updateCheckListListener = listener;
  level.hordeList->refreshTime = kParked;
  level.poolList = GameObject::Create("Pool Culling")->AddComponent<PoolLOD>();
  level.poolList->updateCheckListListener = listener;
  level.poolList->refreshTime = kParked;
  level.sceneryList = scenery->AddComponent<StaticHideShowLOD>();
  level.sceneryList->canTurnOffCollider = true;
  level.sceneryList->refreshTime = kParked;
  Runtime::Get().Step(kDt);  // the lists' start steps

  for (int i = 0; i < kZombies; ++i) {
    const float r = 14.0f * std::sqrt(unit(rng)), a = unit(rng) * 6.2831853f;
    level.horde->SpawnOne(Vector3(kCircle + r * std::cos(a), 0, r * std::sin(a)),
                          engine::Math::Identity());
  }
  struct Kind {
    const char* name;
    const char* tag;
    Vector3 size;
    int count;
    bool police;
  } kinds[] = {{"Human", "Human", Vector3(0.8f, 1.8f, 0.8f), kHumans, false},
               {"Soldier", "Soldier", Vector3(0.8f, 1.8f, 0.8f), kSoldiers, false},
               {"Car", "Car", Vector3(2.0f, 1.5f, 2.0f), kCars, false},
               {"Police", "Car", Vector3(2.0f, 1.5f, 2.0f), kPolice, true}};
  for (const Kind& k : kinds) {
    auto* pool = GameObject::Create(std::string("Pool") + k.name)
                     ->AddComponent<SpawnPool>(std::string("Pool") + k.name);
    auto* s = controller->AddComponent<BenchSpawner>();
    s->actor = ActorPrefab(k.name, k.tag, k.size);
    pool->AddTemplate(s->actor, k.count * 2);
    s->pool = pool;
    s->optimizeListener = listener;
    s->leader = rozidor->transform();
    s->count = k.count;
    s->police = k.police;
    s->Refill();
    level.population.push_back(s);
  }
  return level;
}

struct Timings {
  std::vector<double> pass, horde, pool, scenery;
  long hordeItems = 0, poolItems = 0, sceneryItems = 0, despawned = 0;
};
Timings& Results() {
  static Timings t;
  return t;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_CullingPass(benchmark::State& state) {
  Level level = BuildLevel();
  auto runWorld = [&] {
    for (int i = 0; i < kStepsBetweenPasses; ++i) engine::Runtime::Get().Step(kDt);
    for (BenchSpawner* s : level.population) s->Refill();
  };
  for (int i = 0; i < kWarmupPasses; ++i) {
    runWorld();
    level.hordeList->CheckAllObject();
    level.poolList->CheckAllObject();
    level.sceneryList->CheckAllObject();
  }
  Timings& t = Results();
  long despawnedBefore = 0;
  for (BenchSpawner* s : level.population) despawnedBefore += s->despawned;
  for (auto _ : state) {
    state.PauseTiming();
    runWorld();
    t.hordeItems += static_cast<long>(level.hordeList->listToOptimize.size());
    t.poolItems += static_cast<long>(level.poolList->listToOptimize.size());
    t.sceneryItems += static_cast<long>(level.sceneryList->listToOptimize.size());
    state.ResumeTiming();
    const auto t0 = Clock::now();
    level.hordeList->CheckAllObject();
    const auto t1 = Clock::now();
    level.poolList->CheckAllObject();
    const auto t2 = Clock::now();
    level.sceneryList->CheckAllObject();
    const auto t3 = Clock::now();
    state.SetIterationTime(Seconds(t0, t3));
    t.pass.push_back(Seconds(t0, t3) * 1e6);
    t.horde.push_back(Seconds(t0, t1) * 1e6);
    t.pool.push_back(Seconds(t1, t2) * 1e6);
    t.scenery.push_back(Seconds(t2, t3) * 1e6);
  }
  for (BenchSpawner* s : level.population) t.despawned += s->despawned;
  t.despawned -= despawnedBefore;
  state.counters["horde"] = static_cast<double>(level.horde->getZombieSmallList().size());
  engine::Runtime::Get().Reset();
}

}  // namespace

BENCHMARK(BM_CullingPass)
    ->Iterations(kMeasuredPasses)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const Timings& t = Results();
  const double n = std::max<double>(1.0, static_cast<double>(t.pass.size()));
  std::printf("\nPer pass, microseconds (%zu measured after %d warm-up passes):\n", t.pass.size(),
              kWarmupPasses);
  std::printf("  %-26s %9s %9s %9s\n", "", "median", "p95", "objects");
  std::printf("  %-26s %9.2f %9.2f %9.0f\n", "horde hide-show list", Median(t.horde),
              Percentile(t.horde, 0.95), t.hordeItems / n);
  std::printf("  %-26s %9.2f %9.2f %9.0f\n", "pooled actors list", Median(t.pool),
              Percentile(t.pool, 0.95), t.poolItems / n);
  std::printf("  %-26s %9.2f %9.2f %9.0f\n", "scenery list", Median(t.scenery),
              Percentile(t.scenery, 0.95), t.sceneryItems / n);
  std::printf("  %-26s %9.2f %9.2f\n", "whole pass", Median(t.pass), Percentile(t.pass, 0.95));
  std::printf("  actors handed back per pass (mean) %.2f\n", static_cast<double>(t.despawned) / n);
  const double median = Median(t.pass);
  std::printf("target culling_pass %.1f us goal <= 200 %s\n", median,
              median <= 200.0 ? "pass" : "fail");
  return 0;
}
