#pragma once
// The level world the benchmarks build: a fresh level scene with the game's managers, the leader
// running a circle round the map's centre, the culling lists, a horde filled on a disc behind
// him, and the first city with its full population.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "game/foundation/UpgradeKey.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class NonStaticHideShowLOD;
class PoolLOD;
class SpawnerZombie;
class StaticHideShowLOD;
class UpdateCheckListListener;

namespace bench {

inline constexpr float kFixedStep = 0.02f;
inline constexpr float kCircle = 60.0f;  // the leader's circle round the map's centre

// The horde's stat values, in upgrade order: throw damage, speed, health, bounces, fire period.
using HordeStats = std::array<float, UpgradeKey::TOTAL_UPGRADE_AMOUNT>;
// A mid-game horde: damage 10, speed 1, health 5, bounce 2, a throw a second.
inline constexpr HordeStats kMidGameHorde = {10.0f, 1.0f, 5.0f, 2.0f, 1.0f};

// Resets the runtime, opens the "Level" scene with the game's managers started (one frame of
// `firstFrame` seconds at the fixed step kFixedStep), logs errors only, gives the horde `stats`
// and sets the collision layers.
void StartLevelScene(double firstFrame, const HordeStats& stats);

// The largest spawn counts the data tables give (level rows times the hardest factor), with
// soldiers and cars of the lowest strength.
void SetLargestSpawnCounts();
// The largest values the shipped tables give at Hard for each kind.
void SetHardDensity();

// The ground: a slab of sizeX x sizeZ (and `thickness` deep) whose top is at height 0.
void BuildGround(float sizeX, float sizeZ, float thickness = 1.0f);

// The leader at the circle's start, the gameplay controller steering him round it, and the
// culling listener the spawners announce to.
struct LevelRig {
  engine::GameObject* leader = nullptr;
  engine::GameObject* controller = nullptr;
  UpdateCheckListListener* culling = nullptr;
};
LevelRig BuildLevelRig();

// A level's culling lists fed by `listener`: the horde's (colliders switched too) and the pooled
// actors'.
struct CullingLists {
  NonStaticHideShowLOD* horde = nullptr;
  PoolLOD* pool = nullptr;
};
CullingLists BuildCullingLists(UpdateCheckListListener* listener);

// `count` places on a disc of `radius` (denser towards the middle as the spawn rings are), the
// same for every run.
[[nodiscard]] std::vector<engine::Vector3> SpawnDisc(int count, float radius);
// Spawns a zombie at each place, the disc centred on the circle's start.
void FillHorde(SpawnerZombie* horde, const std::vector<engine::Vector3>& places);

// The first city, as its map lays it out: ground, houses and props under their culling parents
// (a scenery list each), the leader, the horde's pool of `zombies` and the full population at the
// largest spawn counts, in a level scene started with `stats`; then one more frame (the lists'
// start-ups) and the horde filled on a disc of radius 14. `parkLists` parks the lists' own
// routines, for a benchmark that runs the passes itself. Exits when the map does not load.
struct FirstCity {
  SpawnerZombie* horde = nullptr;
  CullingLists lists;
  std::vector<StaticHideShowLOD*> sceneryLists;
};
struct FirstCityOptions {
  int zombies = 300;
  HordeStats stats = kMidGameHorde;
  double frame = kFixedStep;  // the set-up frames' length
  bool parkLists = false;
};
FirstCity BuildFirstCity(const FirstCityOptions& options);

}  // namespace bench
