// One fixed step and one frame of a level with a full horde following the leader, who runs a
// wide circle and throws at the fire rate (five zombies a throw) into a city of houses and
// boundary walls. Each measured frame is Step(0.02): exactly one fixed step. Horde sizes: the
// game's cap of 300, and 1 000 and 3 000 with the spawner's cap raised for the benchmark only.
//   LevelFrame/N     the whole frame; its fixed-step part (from the frame's start to the end
//                    of the physics step and its contact events) is timed inside it
//   BareStep/N       the reference: the same ground, boxes and N capsules written directly
//                    against Bullet, each capsule's velocity set towards its place every step
//                    (no engine, no steering), as in bench/world_physics' BareBullet
//   BareSamePlaces/N the same capsules on bare Bullet driven along the level's own zombies'
//                    tracks (each capsule's ground velocity set towards where its zombie was
//                    after that step of LevelFrame/N): the reference with the level's crowding
// Also counted over the measured steps of each level: heap allocations (operator new and
// Bullet's allocator, both replaced in this program) and the horde's spacing (nearest-neighbour
// distance and the farthest walking zombie from the leader, sampled every 50 steps).
#include <benchmark/benchmark.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <tuple>
#include <vector>

#include "bench/support/BareBulletWorld.h"
#include "bench/support/BenchLevel.h"
#include "bench/support/BenchReport.h"
#include "bench/support/PerfGate.h"
#include "content/scenes/LevelFeedbackBuilder.h"
#include "content/scenes/PopulationBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pool/SpawnPool.h"
#include "engine/ui/FloatingTextManager.h"
#include "game/foundation/PoolKey.h"
#include "game/foundation/Tag.h"
#include "game/level/TextDamageUI.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/CameraRig.h"
#include "game/world/CameraRigSettings.h"
#include "game/world/IHouseTarget.h"
#include "game/world/PopulationPrefabs.h"
#include "game/world/Shooting.h"
#include "game/world/SpawnerZombie.h"
#include "game/world/TargetController.h"
#include "game/world/WorldCensus.h"
#include "game/world/WorldPrefabs.h"
#include "game/world/Zombie.h"

// ------------------------------------------------------------------ allocation counting
// Every operator new of the program, counted while `counting` is on (Bullet's blocks too: the
// engine's physics refills its block pools with operator new).
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
// HORDE_ALLOC_TRACE=N prints the call stacks of the first N counted allocations (to stderr),
// each headed by the measured step it came in (so the steady ones can be told apart).
long traceLeft = -1;
long measuredStep = 0;
void Trace() {
  if (traceLeft < 0) {
    const char* n = std::getenv("HORDE_ALLOC_TRACE");
    traceLeft = n ? std::atol(n) : 0;
  }
  if (traceLeft == 0) return;
  --traceLeft;
  const bool was = counting.exchange(false);
  void* frames[24];
  const int depth = backtrace(frames, 24);
  std::fprintf(stderr, "--- allocation during a step (measured step %ld)\n", measuredStep);
  backtrace_symbols_fd(frames, depth, 2);
  counting.store(was);
}
void* Counted(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* CountedAligned(std::size_t n, std::size_t align) {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
  }
  void* p = nullptr;
  if (posix_memalign(&p, std::max(align, sizeof(void*)), n ? n : 1) != 0) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  return CountedAligned(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return CountedAligned(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using bench::Median;
using bench::Percentile;
using engine::Vector3;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kHouses = 60;
constexpr float kDt = bench::kFixedStep;
constexpr float kCircle = bench::kCircle;
constexpr int kWarmupSteps = 300;  // the horde gathers behind him
constexpr int kSpacingEvery = 50;  // steps between spacing samples
// Pools, free lists and buffers grow until the longest-lived things of a level (15 s flights)
// have come and gone: allocations are counted as steady after 20 s of measured play.
constexpr int kSteadyAfter = 1000;
const int kSizes[] = {300, 1000, 3000};

// Fewer measured steps for the larger hordes, so the run stays within a couple of minutes.
int MeasuredSteps(int zombies) { return zombies <= 300 ? 3000 : zombies <= 1000 ? 1000 : 400; }
// The spawn disc (and the bare capsules' places) grows with the horde: the same density.
float SpawnRadius(int zombies) { return 14.0f * std::sqrt(zombies / 300.0f); }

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

// Spawn places (offsets from the circle's start point), the same for the level and bare Bullet.
std::vector<Vector3> SpawnOffsets(int zombies) {
  return bench::SpawnDisc(zombies, SpawnRadius(zombies));
}

class BenchHouse : public engine::Behaviour, public IHouseTarget {
 public:
  long hits = 0;
  void OnGotHitByBullet(engine::Transform*, float) override { ++hits; }
};

struct Level {
  SpawnerZombie* spawner = nullptr;
  Shooting* shooting = nullptr;
  engine::Transform* leader = nullptr;
  std::vector<BenchHouse*> houses;
};

// The city: ground, houses and the four boundary walls.
void BuildCity(Level& level) {
  using namespace engine;
  // Thick: the 3 000 horde's dense spawn disc pushed about a hundred zombies through a 1-unit
  // slab, and the lost ones shortened the measured tail.
  bench::BuildGround(400, 400, 10.0f);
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
}

// The leader, the level controller and the horde of `zombies`.
void BuildHorde(Level& level, int zombies) {
  using namespace engine;
  const bench::LevelRig rig = bench::BuildLevelRig();
  GameObject* rozidor = rig.leader;
  level.leader = rozidor->transform();
  // The culling lists of a level, at their own period: the horde's and the pooled actors'.
  (void)bench::BuildCullingLists(rig.culling);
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
  level.spawner = WorldPrefabs::BuildHorde(rig.controller, rozidor->transform(), rig.culling,
                                           zombies, blood, impact);
  level.spawner->maxZombies = zombies;
  level.shooting = rozidor->GetComponent<Shooting>();
  rozidor->GetComponent<TargetController>()->SetIsFirstGamePlayTouch(true);
  // The level camera: its opening plays during the warm-up, then it follows and fades houses.
  CameraRig::Build(CameraRigSettings::LoadOrDefaults(), rozidor->transform());
  bench::FillHorde(level.spawner, SpawnOffsets(zombies));
}

Level BuildLevel(int zombies) {
  bench::StartLevelScene(kDt, bench::kMidGameHorde);
  DifficultHandler::Instance()->MadCarDamage = 1.0f;
  Level level;
  BuildCity(level);
  BuildHorde(level, zombies);
  return level;
}

// The horde's spacing on the ground plane, over the walking zombies: the median distance to the
// nearest other walking zombie, and the farthest one from the leader.
struct Spacing {
  double nearest = 0, farthest = 0;
};
Spacing MeasureSpacing(const Level& level) {
  std::vector<Vector3> at;
  for (engine::GameObject* z : level.spawner->getZombieSmallList())
    if (!z->GetComponent<Zombie>()->didILaunched) at.push_back(z->transform()->position());
  Spacing s;
  if (at.size() < 2) return s;
  std::vector<double> nearest;
  const Vector3 leader = level.leader->position();
  for (size_t i = 0; i < at.size(); ++i) {
    float best = INFINITY;
    for (size_t j = 0; j < at.size(); ++j) {
      if (i == j) continue;
      const float dx = at[i].x - at[j].x, dz = at[i].z - at[j].z;
      best = std::min(best, dx * dx + dz * dz);
    }
    nearest.push_back(std::sqrt(best));
    const float dx = at[i].x - leader.x, dz = at[i].z - leader.z;
    s.farthest = std::max(s.farthest, static_cast<double>(std::sqrt(dx * dx + dz * dz)));
  }
  s.nearest = Median(nearest);
  return s;
}

struct Timings {
  std::vector<double> frame, fixed, bare;
  std::vector<double> nearest, farthest;
  long flying = 0, houseHits = 0, allocations = 0, steps = 0;
  long steadyAllocations = 0, steadySteps = 0;  // after kSteadyAfter measured steps
  double pairsPerZombie = 0;
  long manifolds = 0;  // Bullet's pairs in the broadphase, mean
  // Each zombie's ground position after each measured step, by the order the zombies were first
  // seen in; NaN while a zombie is not in the horde.
  std::vector<std::vector<Vector3>> tracks;
  std::vector<double> bareSamePlaces;
};
std::map<int, Timings>& Results() {
  static std::map<int, Timings> t;
  return t;
}

void BM_LevelFrame(benchmark::State& state) {
  using engine::Runtime;
  const int zombies = static_cast<int>(state.range(0));
  Level level = BuildLevel(zombies);
  Clock::time_point frameStart, physicsEnd;
  Runtime::Get().AddSystem(
      engine::Phase::Input, [&] { frameStart = Clock::now(); }, INT_MIN);
  Runtime::Get().AddSystem(
      engine::Phase::Physics, [&] { physicsEnd = Clock::now(); }, INT_MAX);
  for (int i = 0; i < kWarmupSteps; ++i) Runtime::Get().Step(kDt);
  Timings& t = Results()[zombies];
  t.frame.reserve(state.max_iterations);
  t.fixed.reserve(state.max_iterations);
  t.nearest.reserve(state.max_iterations / kSpacingEvery + 1);
  t.farthest.reserve(state.max_iterations / kSpacingEvery + 1);
  long launchedSamples = 0, pairs = 0, manifolds = 0;
  std::map<const engine::GameObject*, size_t> trackOf;
  bench::PerfGate perf;
  for (auto _ : state) {
    allocations.store(0);
    measuredStep = t.steps;
    perf.Enable();
    counting.store(true);
    const auto t0 = Clock::now();
    Runtime::Get().Step(kDt);
    const auto t1 = Clock::now();
    counting.store(false);
    perf.Disable();
    t.allocations += allocations.load();
    if (t.steps >= kSteadyAfter) {
      t.steadyAllocations += allocations.load();
      ++t.steadySteps;
    }
    ++t.steps;
    const double frame = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(frame);
    t.frame.push_back(frame * 1e6);
    t.fixed.push_back(std::chrono::duration<double>(physicsEnd - frameStart).count() * 1e6);
    // Touching pairs: the contact tracker's and the crowd's (walking zombies among themselves).
    pairs += engine::Physics::ContactPairCount() + engine::PhysicsWorld::Get().CrowdTouchingCount();
    manifolds += engine::PhysicsWorld::Get().bullet()->getDispatcher()->getNumManifolds();
    for (engine::GameObject* z : level.spawner->getZombieSmallList())
      launchedSamples += z->GetComponent<Zombie>()->didILaunched;
    std::vector<Vector3>& places = t.tracks.emplace_back(trackOf.size(), Vector3(NAN));
    for (engine::GameObject* z : level.spawner->getZombieSmallList()) {
      const size_t k = trackOf.emplace(z, trackOf.size()).first->second;
      if (k >= places.size()) places.resize(k + 1, Vector3(NAN));
      places[k] = z->transform()->position();
    }
    if (t.steps % kSpacingEvery == 0) {
      const Spacing s = MeasureSpacing(level);
      t.nearest.push_back(s.nearest);
      t.farthest.push_back(s.farthest);
    }
  }
  // The counts of this run alone: with repetitions, each run plays the same level again.
  t.houseHits = 0;
  for (BenchHouse* h : level.houses) t.houseHits += h->hits;
  const long steps = std::max<long>(1, static_cast<long>(state.iterations()));
  t.flying = launchedSamples / steps;
  t.pairsPerZombie = static_cast<double>(pairs) / steps / zombies;
  t.manifolds = manifolds / steps;
  state.counters["horde"] = static_cast<double>(level.spawner->getZombieSmallList().size());
  state.counters["flying"] = static_cast<double>(t.flying);
  state.counters["houseHits"] = static_cast<double>(t.houseHits);
  engine::Runtime::Get().Reset();
}

// The flock's look on its own: the same level without throws, the horde running behind the
// leader round the circle; spacing sampled every 10 steps after the warm-up.
struct Look {
  std::vector<double> nearest, farthest;
};
std::map<int, Look>& Looks() {
  static std::map<int, Look> l;
  return l;
}
void BM_FlockLook(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  Level level = BuildLevel(zombies);
  level.shooting->SetEnabled(false);
  for (int i = 0; i < kWarmupSteps; ++i) engine::Runtime::Get().Step(kDt);
  Look& look = Looks()[zombies];
  int step = 0;
  for (auto _ : state) {
    engine::Runtime::Get().Step(kDt);
    if (++step % 10 == 0) {
      const Spacing s = MeasureSpacing(level);
      look.nearest.push_back(s.nearest);
      look.farthest.push_back(s.farthest);
    }
  }
  engine::Runtime::Get().Reset();
}

// ------------------------------------------------------------------ bare Bullet reference

// The same ground, houses and capsules as the level, each capsule's velocity set towards its place
// on a point that runs the leader's circle at 7.5/s.
class BareWorld {
 public:
  explicit BareWorld(int zombies) : slots_(SpawnOffsets(zombies)) {
    world_.AddStatic(new btBoxShape(btVector3(200, 0.5f, 200)), btVector3(0, -0.5f, 0));
    for (const Vector3& p : HousePositions())
      world_.AddStatic(new btBoxShape(btVector3(5, 3, 5)), btVector3(p.x, p.y, p.z));
    std::vector<btVector3> at;
    for (const Vector3& slot : slots_) at.emplace_back(kCircle + slot.x, 0.9f, slot.z);
    world_.AddCapsules(0.4f, 1.0f, at);  // radius 0.4, 1.8 long in all
  }
  void Step(int step) {
    const float angle = 7.5f * step * kDt / kCircle;
    const Vector3 centre(kCircle * std::cos(angle), 0, kCircle * std::sin(angle));
    world_.Step(kDt, [&](size_t i, const btVector3& p, const btVector3& v) {
      Vector3 d = centre + slots_[i] - Vector3(p.x(), 0, p.z());
      d = engine::Math::ClampMagnitude(d * 2.0f, 12.0f);
      return btVector3(d.x, v.y(), d.z);
    });
  }

 private:
  bench::BareBulletWorld world_;
  std::vector<Vector3> slots_;
};

void BM_BareStep(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  BareWorld world(zombies);
  int step = 0;
  for (int i = 0; i < kWarmupSteps; ++i) world.Step(step++);
  std::vector<double>& bare = Results()[zombies].bare;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    world.Step(step++);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    bare.push_back(s * 1e6);
  }
}

// The level's zombies' tracks on bare Bullet: one capsule per zombie, starting where the zombie
// was after the first measured step and steered each step towards where it was after the next.
void BM_BareSamePlaces(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  Timings& t = Results()[zombies];
  if (t.tracks.size() < 2) {
    state.SkipWithError("needs the level's run (BM_LevelFrame) first");
    return;
  }
  const size_t count = t.tracks.back().size();
  bench::BareBulletWorld world;
  world.AddStatic(new btBoxShape(btVector3(200, 0.5f, 200)), btVector3(0, -0.5f, 0));
  for (const Vector3& p : HousePositions())
    world.AddStatic(new btBoxShape(btVector3(5, 3, 5)), btVector3(p.x, p.y, p.z));
  std::vector<btVector3> at;
  for (size_t k = 0; k < count; ++k) {
    Vector3 p = k < t.tracks[0].size() ? t.tracks[0][k] : Vector3(NAN);
    for (size_t s = 1; std::isnan(p.x) && s < t.tracks.size(); ++s)
      if (k < t.tracks[s].size()) p = t.tracks[s][k];
    at.emplace_back(p.x, 0.9f, p.z);
  }
  world.AddCapsules(0.4f, 1.0f, at);
  size_t step = 1;
  for (auto _ : state) {
    const std::vector<Vector3>& next = t.tracks[step];
    const auto t0 = Clock::now();
    world.Step(kDt, [&](size_t i, const btVector3& p, const btVector3& v) {
      if (i >= next.size() || std::isnan(next[i].x)) return btVector3(0, v.y(), 0);
      Vector3 d = (next[i] - Vector3(p.x(), 0, p.z())) / kDt;
      d = engine::Math::ClampMagnitude(Vector3(d.x, 0, d.z), 30.0f);
      return btVector3(d.x, v.y(), d.z);
    });
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    t.bareSamePlaces.push_back(s * 1e6);
    if (++step == t.tracks.size()) step = 1;
  }
}

// ------------------------------------------------------------------ the populated city
// The 300-zombie level with the whole population at the Hard density of the data tables' most
// crowded levels: walking humans, soldiers on patrol, parked cars, police cars on their loop,
// meteor waves and destructible houses, all from a layout built by the level's own builder.
// The leader runs the same circle; houses stand off it, the police loop outside it.
content::PopulationLayout PopulatedLayout() {
  content::PopulationLayout layout;
  layout.halfSize = 130.0f;
  std::mt19937 rng(13);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < 24; ++i) {
    const float a = unit(rng) * 6.2831853f;
    const float r = i % 3 ? 88.0f + unit(rng) * 25.0f : 15.0f + unit(rng) * 20.0f;
    layout.houses.push_back(
        {"House", {r * std::cos(a), r * std::sin(a)}, 9.0f, 9.0f, 6.0f, 1 + i % 5});
  }
  auto nearHouse = [&](float x, float z) {
    for (const auto& h : layout.houses)
      if (std::fabs(x - h.center.x) < 7.0f && std::fabs(z - h.center.z) < 7.0f) return true;
    return false;
  };
  for (float x = -120.0f; x <= 120.0f; x += 12.0f)
    for (float z = -120.0f; z <= 120.0f; z += 12.0f)
      if (!nearHouse(x, z)) layout.humanSpawnPoints.push_back({x, z});
  for (int i = 0; i < 16; ++i) {
    const float a = i * 0.3927f;
    layout.soldierAreas.push_back({{78.0f * std::cos(a), 78.0f * std::sin(a)}, 8.0f, 8.0f});
  }
  for (int i = 0; i < 16; ++i) {
    const float a = i * 0.3927f + 0.2f, r = i % 2 ? 45.0f : 72.0f;
    layout.carPoints.push_back({{r * std::cos(a), r * std::sin(a)}, a * 57.3f});
  }
  for (const auto& [x, z] : std::vector<std::pair<float, float>>{
           {-75, -75}, {0, -78}, {75, -75}, {78, 0}, {75, 75}, {0, 78}, {-75, 75}, {-78, 0}})
    layout.policeLoop.push_back({x, z});
  return layout;
}

struct Populated {
  std::vector<double> frame, bare;
  long allocations = 0, steps = 0, bodies = 0;
  WorldCensus census;
};
Populated& PopulatedResults() {
  static Populated p;
  return p;
}

void BM_PopulatedLevel(benchmark::State& state) {
  using namespace engine;
  const int zombies = static_cast<int>(state.range(0));
  bench::StartLevelScene(kDt, bench::kMidGameHorde);
  bench::SetHardDensity();
  const content::PopulationLayout layout = PopulatedLayout();
  bench::BuildGround(2 * layout.halfSize, 2 * layout.halfSize);
  const bench::LevelRig rig = bench::BuildLevelRig();
  Transform* rozidor = rig.leader->transform();
  (void)bench::BuildCullingLists(rig.culling);
  const content::LevelEffects effects = content::MakeLevelEffects();
  content::BuildLevelFeedback(effects);
  SpawnerZombie* spawner = WorldPrefabs::BuildHorde(rig.controller, rozidor, rig.culling, zombies,
                                                    effects.blood, effects.impact);
  content::BuildPopulation(layout, rig.controller, rozidor, rig.culling, &effects);
  rig.leader->GetComponent<TargetController>()->SetIsFirstGamePlayTouch(true);
  CameraRig::Build(CameraRigSettings::LoadOrDefaults(), rozidor);
  bench::FillHorde(spawner, SpawnOffsets(zombies));
  // 40 s of play before counting: the population has filled its rings, the first meteor waves
  // have fallen and the pools, tween blocks and floating texts have met the busy moments of a
  // level (a wave's deaths, chatter on screen). That is "steady": every allocation counted after
  // it is one per step or one at a peak the level had not reached in its first 40 s.
  for (int i = 0; i < 2000; ++i) Runtime::Get().Step(kDt);
  // Floating texts come at chance moments (a human's chatter as the leader passes): room for a
  // level's busiest, four at once, made after the warm-up so that the set-up is the game's own.
  if (auto* texts = GameObject::FindObjectOfType<FloatingTextManager>()) texts->Reserve(8);
  Runtime::Get().Step(kDt);  // which makes room for their tweens
  Populated& p = PopulatedResults();
  p.frame.reserve(state.max_iterations);
  for (auto _ : state) {
    allocations.store(0);
    measuredStep = p.steps;
    counting.store(true);
    const auto t0 = Clock::now();
    Runtime::Get().Step(kDt);
    const auto t1 = Clock::now();
    counting.store(false);
    p.allocations += allocations.load();
    ++p.steps;
    const double frame = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(frame);
    p.frame.push_back(frame * 1e6);
  }
  p.census = WorldCensus::Take();
  const WorldCensus& c = p.census;
  p.bodies = c.zombies + c.humans + c.stunnedHumans + c.soldiers + c.cars + c.policeCars;
  state.counters["humans"] = c.humans + c.stunnedHumans;
  state.counters["soldiers"] = c.soldiers;
  state.counters["cars"] = c.cars + c.policeCars;
  Runtime::Get().Reset();
}

// The bare reference of the populated world: as many capsules on bare Bullet as the level had
// bodies (horde and population) at the end of its measured steps.
void BM_PopulatedBare(benchmark::State& state) {
  const int bodies = static_cast<int>(std::max<long>(PopulatedResults().bodies, state.range(0)));
  BareWorld world(bodies);
  int step = 0;
  for (int i = 0; i < kWarmupSteps; ++i) world.Step(step++);
  std::vector<double>& bare = PopulatedResults().bare;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    world.Step(step++);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    bare.push_back(s * 1e6);
  }
}

void RegisterAll() {
  benchmark::RegisterBenchmark("BM_PopulatedLevel", BM_PopulatedLevel)
      ->Arg(300)
      ->Iterations(2000)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_PopulatedBare", BM_PopulatedBare)
      ->Arg(300)
      ->Iterations(2000)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  for (int n : {300, 3000})
    benchmark::RegisterBenchmark("BM_FlockLook", BM_FlockLook)
        ->Arg(n)
        ->Iterations(n <= 300 ? 1000 : 300)
        ->Unit(benchmark::kMillisecond);
  for (int n : kSizes) {
    benchmark::RegisterBenchmark("BM_BareStep", BM_BareStep)
        ->Arg(n)
        ->Iterations(MeasuredSteps(n))
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame)
        ->Arg(n)
        ->Iterations(MeasuredSteps(n))
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BareSamePlaces", BM_BareSamePlaces)
        ->Arg(n)
        ->Iterations(MeasuredSteps(n) - 1)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
}

// The flock's look (nearest neighbour, farthest from the leader) measured by BM_FlockLook
// before the step was reworked (056a498, on the thick ground above): the look to keep, within
// 10 %.
struct LookBefore {
  int zombies;
  double nearest, farthest;
};
constexpr LookBefore kLookBefore[] = {{300, 0.926, 13.26}, {3000, 0.798, 49.86}};

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  auto& r0 = Results();
  std::printf("\nPer step, microseconds (measured after %d warm-up steps):\n", kWarmupSteps);
  std::printf("  %6s %6s %10s %10s %10s %10s %8s %8s %9s %8s %8s %8s\n", "horde", "steps", "fixed",
              "fixed p95", "frame", "bare", "fix/bare", "us/zomb", "allocs/st", "pairs/z",
              "nearest", "farthest");
  for (const auto& [n, t] : Results()) {
    if (t.fixed.empty()) continue;
    const double fixed = Median(t.fixed), bare = Median(t.bare);
    std::printf("  %6d %6ld %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f %9.2f %8.2f %8.2f %8.2f\n", n,
                t.steps, fixed, Percentile(t.fixed, 0.95), Median(t.frame), bare,
                bare > 0 ? fixed / bare : 0.0, fixed / n,
                static_cast<double>(t.allocations) / std::max<long>(1, t.steps), t.pairsPerZombie,
                Median(t.nearest), Median(t.farthest));
    std::printf("         zombies in flight (mean) %ld, house hits %ld, broadphase pairs %ld\n",
                t.flying, t.houseHits, t.manifolds);
    if (!t.bareSamePlaces.empty()) {
      const double same = Median(t.bareSamePlaces);
      std::printf(
          "         bare Bullet on the level's own tracks %.1f us (%.2f us a body), fixed/it "
          "%.2f\n",
          same, same / n, fixed / same);
    }
  }
  if (r0.count(300) && r0.count(3000) && !r0[300].bareSamePlaces.empty() &&
      !r0[3000].bareSamePlaces.empty())
    std::printf(
        "  bare Bullet's cost a body, 3000 vs 300: %.2f x on the level's tracks, %.2f x on"
        " fixed places\n",
        (Median(r0[3000].bareSamePlaces) / 3000) / (Median(r0[300].bareSamePlaces) / 300),
        r0[300].bare.empty() || r0[3000].bare.empty()
            ? 0.0
            : (Median(r0[3000].bare) / 3000) / (Median(r0[300].bare) / 300));
  std::printf("\nThe flock's look without throws (medians of samples every 10 steps), units:\n");
  for (const auto& [n, l] : Looks())
    std::printf("  %6d zombies: nearest neighbour %.3f, farthest from the leader %.2f\n", n,
                Median(l.nearest), Median(l.farthest));
  auto& r = Results();
  if (r.count(300) && !r[300].fixed.empty()) {
    const Timings& t = r[300];
    bench::Target("level_fixed_step_300", Median(t.fixed), "us", "<=", 1500);
    bench::Target("level_frame_300", Median(t.frame), "us", "<=", 1700);
  }
  if (r.count(3000) && !r[3000].fixed.empty()) {
    const Timings& t = r[3000];
    const double fixed = Median(t.fixed);
    bench::Target("level_fixed_step_3000", fixed / 1000.0, "ms", "<=", 16.9);
    if (!t.bare.empty())
      bench::Target("level_step_3000_vs_bare", fixed / Median(t.bare), "x", "<=", 1.1);
    if (!t.bareSamePlaces.empty())
      bench::Target("level_step_3000_vs_bare_same_places", fixed / Median(t.bareSamePlaces), "x",
                    "<=", 1.1);
    if (r.count(300) && !r[300].fixed.empty())
      bench::Target("per_zombie_cost_3000_vs_300", (fixed / 3000) / (Median(r[300].fixed) / 300),
                    "x", "<=", 1.5);
  }
  for (const LookBefore& before : kLookBefore) {
    if (!Looks().count(before.zombies) || before.nearest <= 0) continue;
    const Look& l = Looks()[before.zombies];
    char name[64];
    for (const auto& [what, now, then] :
         {std::tuple{"nearest", Median(l.nearest), before.nearest},
          std::tuple{"farthest", Median(l.farthest), before.farthest}}) {
      std::snprintf(name, sizeof(name), "flock_%s_%d_vs_before", what, before.zombies);
      bench::Target(name, now / then, "x", ">=", 0.9);
      bench::Target(name, now / then, "x", "<=", 1.1);
    }
  }
  const Populated& pop = PopulatedResults();
  if (!pop.frame.empty()) {
    const WorldCensus& c = pop.census;
    const double frame = Median(pop.frame), bare = Median(pop.bare);
    std::printf("\nThe populated city (300 zombies, Hard density), per step after the warm-up:\n");
    std::printf(
        "  frame median %.1f us, p95 %.1f us; bare Bullet with the same %ld bodies %.1f us;"
        " ratio %.2f; allocations per step %.2f\n",
        frame, Percentile(pop.frame, 0.95), pop.bodies, bare, bare > 0 ? frame / bare : 0.0,
        static_cast<double>(pop.allocations) / std::max<long>(1, pop.steps));
    std::printf(
        "  at the end: zombies %d, humans %d walking + %d stunned, soldiers %d, cars %d,"
        " police cars %d, meteors %d, houses %d\n",
        c.zombies, c.humans, c.stunnedHumans, c.soldiers, c.cars, c.policeCars, c.meteors,
        c.houses);
    bench::Target("populated_level_step_300", frame / 1000.0, "ms", "<=", 1.7);
    bench::Target("populated_level_allocations",
                  static_cast<double>(pop.allocations) / std::max<long>(1, pop.steps), "per_step",
                  "<=", 0);
  }
  for (const auto& [n, t] : r) {
    if (t.steadySteps == 0) continue;
    char name[64];
    std::snprintf(name, sizeof(name), "level_step_allocations_steady_%d", n);
    bench::Target(name, static_cast<double>(t.steadyAllocations) / t.steadySteps, "per_step",
                  "<=", 0);
  }
  return 0;
}
