// One culling pass of a level: the horde's hide-show list over 300 zombies, the pooled actors'
// list over the full population of the first city (humans, soldiers, cars and police cars from
// the map's points, at the largest spawn counts the data tables give), and the scenery lists
// over the map's houses and props under their culling parents, while the leader runs a wide
// circle so that objects keep crossing the area's boundary. Between two measured passes the
// world runs 0.2 s (ten steps, not measured), as the lists' own period would; the lists'
// routines are parked so that only the measured passes run.
//   CullingPass   every list one after the other: the figure the target is about
// Per-list medians are printed at the end, with the number of objects each list holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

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
#include "game/world/ILevelController.h"
#include "game/world/SpawnerZombie.h"
#include "game/world/TargetController.h"
#include "game/world/UpdateCheckListListener.h"
#include "game/world/WorldPrefabs.h"

using engine::Vector3;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kZombies = 300;
constexpr float kDt = 0.02f;
constexpr float kCircle = 60.0f;  // the leader's path around the map's centre
constexpr int kWarmupPasses = 20;
constexpr int kMeasuredPasses = 2000;
constexpr int kStepsBetweenPasses = 10;  // 0.2 s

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

struct Level {
  SpawnerZombie* horde = nullptr;
  NonStaticHideShowLOD* hordeList = nullptr;
  PoolLOD* poolList = nullptr;
  std::vector<StaticHideShowLOD*> sceneryLists;
  size_t SceneryItems() const {
    size_t n = 0;
    for (const StaticHideShowLOD* l : sceneryLists) n += l->listToOptimize.size();
    return n;
  }
};

// A static box with its look, standing on the ground over `footprint`.
void Block(const MapRect& footprint, float height, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create("Block", parent);
  go->transform()->SetPosition(Vector3(footprint.Centre().x, height * 0.5f, footprint.Centre().z));
  const Vector3 size(footprint.SizeX(), height, footprint.SizeZ());
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
  go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, size);
}

Level BuildLevel() {
  using namespace engine;
  const CityMapLoadResult loaded = CityMapLoader::LoadFile(CityMapLoader::DefaultMapPath(0));
  if (!loaded.map) {
    std::fprintf(stderr, "the first city's map does not load: %s\n", loaded.error.c_str());
    std::exit(1);
  }
  const CityMap& map = *loaded.map;

  Runtime::Get().Reset();
  Time::fixedDeltaTime = kDt;
  SceneManager::CreateActiveScene("Level");
  Debug::SetPrintLevel(LogType::Error);
  DataInGameHandler::Instance();
  DifficultHandler* d = DifficultHandler::Instance();
  Runtime::Get().Step(kDt);
  // Zombies that shrug off soldiers and police cars, so the horde stays at 300; no throws.
  DataInGameHandler::Instance()->upgradeValueArr = {10.0f, 1.0f, 1e6f, 2.0f, 1000.0f};
  // The largest counts of the tables (level rows times the hardest difficulty factor).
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

  WorldPrefabs::ConfigureLayers();
  GameObject* ground = GameObject::Create("Ground");
  ground->tag = Tag::TAG_Ground;
  ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vector3(map.sizeX, 1, map.sizeZ));

  // The map's houses and props under their culling parents, each a scenery list.
  Level level;
  std::vector<Transform*> parents;
  for (const MapCullingParent& p : map.cullingParents) {
    GameObject* parent = GameObject::Create(p.name);
    parents.push_back(parent->transform());
  }
  auto parentOf = [&](int index) { return index >= 0 ? parents[size_t(index)] : nullptr; };
  for (const MapHouse& h : map.houses) Block(h.footprint, h.height, parentOf(h.cullingParent));
  for (const MapScenery& s : map.scenery) Block(s.footprint, s.height, parentOf(s.cullingParent));

  GameObject* rozidor = WorldPrefabs::BuildRozidor(Vector3(kCircle, 0, 0));
  auto* listener = GameObject::Create("Culling")->AddComponent<UpdateCheckListListener>();
  GameObject* controller = GameObject::Create("Controller");
  controller->tag = Tag::TAG_Gameplay_Controller;
  controller->AddComponent<CircleLevel>()->leader = rozidor->transform();
  level.horde = WorldPrefabs::BuildHorde(controller, rozidor->transform(), listener, kZombies);
  content::BuildPopulation(content::PopulationLayoutFromMap(map), controller, rozidor->transform(),
                           listener);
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
  for (size_t i = 0; i < parents.size(); ++i) {
    auto* list = parents[i]->gameObject()->AddComponent<StaticHideShowLOD>();
    list->canTurnOffCollider = map.cullingParents[i].canTurnOffCollider;
    list->refreshTime = kParked;
    level.sceneryLists.push_back(list);
  }
  Runtime::Get().Step(kDt);  // the lists' start steps

  std::mt19937 rng(9);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < kZombies; ++i) {
    const float r = 14.0f * std::sqrt(unit(rng)), a = unit(rng) * 6.2831853f;
    level.horde->SpawnOne(Vector3(kCircle + r * std::cos(a), 0, r * std::sin(a)),
                          engine::Math::Identity());
  }
  return level;
}

void Pass(Level& level) {
  level.hordeList->CheckAllObject();
  level.poolList->CheckAllObject();
  for (StaticHideShowLOD* l : level.sceneryLists) l->CheckAllObject();
}

struct Timings {
  std::vector<double> pass, horde, pool, scenery;
  long hordeItems = 0, poolItems = 0, sceneryItems = 0, handedBack = 0;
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
  auto runWorld = [] {
    for (int i = 0; i < kStepsBetweenPasses; ++i) engine::Runtime::Get().Step(kDt);
  };
  for (int i = 0; i < kWarmupPasses; ++i) {
    runWorld();
    Pass(level);
  }
  Timings& t = Results();
  for (auto _ : state) {
    state.PauseTiming();
    runWorld();
    t.hordeItems += static_cast<long>(level.hordeList->listToOptimize.size());
    const long poolBefore = static_cast<long>(level.poolList->listToOptimize.size());
    t.poolItems += poolBefore;
    t.sceneryItems += static_cast<long>(level.SceneryItems());
    state.ResumeTiming();
    const auto t0 = Clock::now();
    level.hordeList->CheckAllObject();
    const auto t1 = Clock::now();
    level.poolList->CheckAllObject();
    const auto t2 = Clock::now();
    for (StaticHideShowLOD* l : level.sceneryLists) l->CheckAllObject();
    const auto t3 = Clock::now();
    state.SetIterationTime(Seconds(t0, t3));
    t.pass.push_back(Seconds(t0, t3) * 1e6);
    t.horde.push_back(Seconds(t0, t1) * 1e6);
    t.pool.push_back(Seconds(t1, t2) * 1e6);
    t.scenery.push_back(Seconds(t2, t3) * 1e6);
    t.handedBack += poolBefore - static_cast<long>(level.poolList->listToOptimize.size());
  }
  state.counters["horde"] = static_cast<double>(level.horde->getZombieSmallList().size());
  state.counters["population"] =
      static_cast<double>(t.poolItems) / std::max<size_t>(1, t.pass.size());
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
  std::printf("  actors handed back per pass (mean) %.2f\n", static_cast<double>(t.handedBack) / n);
  const double median = Median(t.pass);
  std::printf("target culling_pass %.1f us goal <= 200 %s\n", median,
              median <= 200.0 ? "pass" : "fail");
  return 0;
}
