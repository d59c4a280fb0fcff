// A whole level at game speed, headless: the first city (its houses and props under their
// culling lists, the full population from the map's points at the largest spawn counts the data
// tables give), a horde of 300 that the leader throws at the fire rate while he runs a wide
// circle, and the level's culling at its own period. 120 s of game time run frame after frame
// on the virtual clock at the game's frame rate (60 frames and 50 fixed steps a second), as a
// headless run of the game does; the figure is game seconds per second of this thread's CPU
// time (and of wall time, for reference). Three runs; the median is the figure.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "content/citymap/CityMapLoader.h"
#include "content/scenes/PopulationBuilder.h"
#include "engine/core/Application.h"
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

namespace {

// Used both for the size given to BuildHorde and for the number of SpawnOne calls, so changing it
// here keeps the two equal.
constexpr int kZombies = 300;
constexpr double kGameSeconds = 120.0;
constexpr float kCircle = 60.0f;
// The median is read at index kRuns / 2 of the sorted ratios, which is the true middle only for an
// odd count: with 3 runs it is index 1.
constexpr int kRuns = 3;

// Steers from the leader's current position alone and keeps no angle or clock of its own, so the
// path corrects itself after a collision or a change of speed.
class CircleLevel : public engine::Behaviour, public ILevelController {
 public:
  // Not owned. BuildLevel assigns it after AddComponent, so the steering code has to cope with
  // null until then.
  engine::Transform* leader = nullptr;
  int32_t count = 0;
  void Awake() override { ILevelController::Register(this, this); }
  Vector3 GetVectorTargetTouch() override {
    const Vector3 p = leader ? leader->position() : Vector3(0.0f);
    const Vector3 radial = engine::Math::Normalized(Vector3(p.x, 0.0f, p.z));
    // Signed distance off the circle as a fraction of its radius. At radius 66 it is 0.1, so a
    // tenth of the radial direction is subtracted from the tangent and he turns inward; at radius
    // 54 it is -0.1 and he turns outward.
    const float drift = (std::sqrt(p.x * p.x + p.z * p.z) - kCircle) / kCircle;
    const Vector3 d = Vector3(-radial.z, 0.0f, radial.x) - radial * drift;
    // The ground-plane direction is packed as x and y, the way a joystick reports it. At (60, 0,
    // 0) the result is (0, 1, 0), a run towards +z.
    return Vector3(d.x, d.z, 0.0f);
  }
  int32_t GetZombiesCount() override { return count; }
  // The argument is a signed difference, not a new total.
  void OnChangeTextCountZombie(int32_t change) override { count += change; }
};

// Raises the centre by half the height so the base rests on y = 0: a height of 6 puts the centre
// at 3. Collider and mesh share one size, and scenery gets the house tag too. A null parent is
// passed for blocks outside a culling list.
void Block(const MapRect& footprint, float height, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create("Block", parent);
  go->tag = Tag::TAG_House;
  go->transform()->SetPosition(Vector3(footprint.Centre().x, height * 0.5f, footprint.Centre().z));
  const Vector3 size(footprint.SizeX(), height, footprint.SizeZ());
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
  go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, size);
}

// The returned spawner belongs to the level built here, so main uses it only until the next Reset.
SpawnerZombie* BuildLevel() {
  using namespace engine;
  const CityMapLoadResult loaded = CityMapLoader::LoadFile(CityMapLoader::DefaultMapPath(0));
  if (!loaded.map) {
    std::fprintf(stderr, "the first city's map does not load: %s\n", loaded.error.c_str());
    std::exit(1);
  }
  const CityMap& map = *loaded.map;
  Runtime::Get().Reset();
  SceneManager::CreateActiveScene("Level");
  Debug::SetPrintLevel(LogType::Error);
  DataInGameHandler::Instance();
  DifficultHandler* d = DifficultHandler::Instance();
  // The managers get a step of their own before the values below are written, so that their
  // start-up comes first.
  Runtime::Get().Step();
  // Zombies that shrug off soldiers and police cars, so the horde stays at 300; a throw a second.
  DataInGameHandler::Instance()->upgradeValueArr = {10.0f, 1.0f, 1e6f, 2.0f, 1.0f};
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
  // The box is 1 thick, so a centre at -0.5 puts its top face at y = 0, where the blocks stand.
  ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vector3(map.sizeX, 1, map.sizeZ));
  std::vector<Transform*> parents;
  for (const MapCullingParent& p : map.cullingParents)
    parents.push_back(GameObject::Create(p.name)->transform());
  // A negative index means no culling parent. Other indices must be below the size of parents,
  // which keeps the order of map.cullingParents.
  auto parentOf = [&](int index) { return index >= 0 ? parents[size_t(index)] : nullptr; };
  for (const MapHouse& h : map.houses) Block(h.footprint, h.height, parentOf(h.cullingParent));
  for (const MapScenery& s : map.scenery) Block(s.footprint, s.height, parentOf(s.cullingParent));

  GameObject* rozidor = WorldPrefabs::BuildRozidor(Vector3(kCircle, 0, 0));
  auto* listener = GameObject::Create("Culling")->AddComponent<UpdateCheckListListener>();
  GameObject* controller = GameObject::Create("Controller");
  controller->tag = Tag::TAG_Gameplay_Controller;
  controller->AddComponent<CircleLevel>()->leader = rozidor->transform();
  SpawnerZombie* horde =
      WorldPrefabs::BuildHorde(controller, rozidor->transform(), listener, kZombies);
  content::BuildPopulation(content::PopulationLayoutFromMap(map), controller, rozidor->transform(),
                           listener);
  rozidor->GetComponent<TargetController>()->SetIsFirstGamePlayTouch(true);
  auto* hordeList = GameObject::Create("Horde Culling")->AddComponent<NonStaticHideShowLOD>();
  hordeList->CanTurnOffCollider = true;
  hordeList->updateCheckListListener = listener;
  GameObject::Create("Pool Culling")->AddComponent<PoolLOD>()->updateCheckListListener = listener;
  // Added only after the houses and scenery hang under their parents; index i pairs each parent
  // with its own map entry.
  for (size_t i = 0; i < parents.size(); ++i)
    parents[i]->gameObject()->AddComponent<StaticHideShowLOD>()->canTurnOffCollider =
        map.cullingParents[i].canTurnOffCollider;
  Runtime::Get().Step();

  // The fixed seed gives every run the same spawn places, so the runs are comparable.
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < kZombies; ++i) {
    // The square root spreads zombies evenly over the disc's area: a draw of 0.25 gives radius 7,
    // half of 14, which encloses a quarter of the area.
    const float r = 14.0f * std::sqrt(unit(rng)), a = unit(rng) * 6.2831853f;
    horde->SpawnOne(Vector3(kCircle + r * std::cos(a), 0, r * std::sin(a)),
                    engine::Math::Identity());
  }
  return horde;
}

// Counts only this thread's CPU time, so waiting and work on other threads are left out. Only the
// difference of two readings is meaningful.
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

}  // namespace

int main() {
  engine::Application::targetFrameRate = 60;
  std::vector<double> cpuRatios, wallRatios;
  for (int run = 0; run < kRuns; ++run) {
    SpawnerZombie* horde = BuildLevel();
    // BuildLevel has already stepped the runtime, so the counters are read here and reported as
    // differences.
    const long steps0 = engine::Time::fixedStepCount;
    const int frames0 = engine::Time::frameCount;
    const double start = engine::Time::timeAsDouble;
    const double cpu0 = ThreadSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    // Tracked every frame because the size at the end would hide a horde that shrank and was
    // refilled.
    size_t smallest = horde->getZombieSmallList().size();
    while (engine::Time::timeAsDouble - start < kGameSeconds) {
      engine::Runtime::Get().Step();
      smallest = std::min(smallest, horde->getZombieSmallList().size());
    }
    const double cpu = ThreadSeconds() - cpu0;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    // The last frame can pass the 120 s limit, so the ratios divide the time really played. 120 s
    // played in 1.5 s of CPU gives 80.
    const double played = engine::Time::timeAsDouble - start;
    cpuRatios.push_back(played / cpu);
    wallRatios.push_back(played / wall);
    std::printf(
        "run %d: %.1f s of game in %.2f s CPU (%.2f s wall): %.1f x real time (%.1f x wall); "
        "%d frames, %ld fixed steps; horde %zu at the end, %zu at least\n",
        run + 1, played, cpu, wall, played / cpu, played / wall, engine::Time::frameCount - frames0,
        engine::Time::fixedStepCount - steps0, horde->getZombieSmallList().size(), smallest);
  }
  engine::Runtime::Get().Reset();
  // Each list is sorted on its own, so the two medians may come from different runs.
  std::sort(cpuRatios.begin(), cpuRatios.end());
  std::sort(wallRatios.begin(), wallRatios.end());
  const double ratio = cpuRatios[kRuns / 2];
  std::printf("median: %.1f x real time on CPU time, %.1f x on wall time\n", ratio,
              wallRatios[kRuns / 2]);
  // Only the CPU ratio is judged, and a fail shows in this line alone: the exit code stays 0.
  std::printf("target level_run_real_time_ratio %.1f x goal >= 60 %s\n", ratio,
              ratio >= 60.0 ? "pass" : "fail");
  return 0;
}
