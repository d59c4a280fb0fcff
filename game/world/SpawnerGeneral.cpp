/*
 * Runs a timed loop that asks the subclass for one spawn attempt per period, and supplies the
 * steps such an attempt is built from. An attempt draws a spawn point, tests its distance to the
 * leader, then takes a random template and has the named pool place it. The flags in existList run
 * parallel to positionList and are shared with the subclasses, which set and clear them. Failures
 * come back as null, false or -1 and are logged once per reason, so a badly set up scene spawns
 * nothing and does not flood the log.
 */
#include "game/world/SpawnerGeneral.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/world/UpdateCheckListListener.h"

void SpawnerGeneral::Start() {
  InitPositionList();
  StartRespawn();
}

void SpawnerGeneral::InitPositionList() {
  // Appends rather than resets: flags already there keep their value, and a second call would add
  // a second set.
  existList.insert(existList.end(), positionList.size(), false);
}

void SpawnerGeneral::StartRespawn() { StartRoutine(ReSpawnAll()); }

engine::Routine SpawnerGeneral::ReSpawnAll() {
  // The first attempt comes only after a full wait. waitSpawnTime is read again on each pass, so a
  // change takes effect from the next wait.
  co_await engine::WaitSeconds{waitSpawnTime};
  for (;;) {
    GetRespawn();
    // Each period is one physics step plus the wait.
    co_await engine::NextFixedStep{};
    co_await engine::WaitSeconds{waitSpawnTime};
  }
}

// Height is ignored and no root is taken: a point 30 away in x and 40 in z gives 2500, so limits
// compared with it must be squared too.
float SpawnerGeneral::GetDistanceToPlayer(engine::Vector3 p) {
  if (!rozidorVudu) {
    if (!warnedNoLeader_) {
      warnedNoLeader_ = true;
      engine::Debug::LogWarning(gameObject()->name +
                                ": a spawner without the leader (rozidorVudu) "
                                "finds no spawn point near him and spawns nothing");
    }
    return std::numeric_limits<float>::max();
  }
  const engine::Vector3 l = rozidorVudu->position();
  const float dx = p.x - l.x, dz = p.z - l.z;
  return dx * dx + dz * dz;
}

int SpawnerGeneral::countActivePosition() const {
  return static_cast<int>(std::count(existList.begin(), existList.end(), true));
}

// Reasons are compared by their full text, so each different text gets through once per spawner.
void SpawnerGeneral::WarnOnce(const std::string& why) {
  if (std::find(warned_.begin(), warned_.end(), why) != warned_.end()) return;
  warned_.push_back(why);
  engine::Debug::LogWarning(gameObject()->name + " (pool \"" + poolKey + "\"): " + why);
}

const engine::Prefab* SpawnerGeneral::PickTemplate() {
  if (objectToPoolArr.empty()) {
    WarnOnce("no templates to spawn (objectToPoolArr is empty); nothing is spawned");
    return nullptr;
  }
  // The draw is used as an index unchecked, which relies on Range leaving out its upper bound.
  const int i = engine::Random::Range(0, static_cast<int>(objectToPoolArr.size()));
  return &objectToPoolArr[static_cast<size_t>(i)];
}

engine::SpawnPool* SpawnerGeneral::Pool() {
  engine::SpawnPool* pool = engine::PoolManager::TryGetPool(poolKey);
  if (!pool) WarnOnce("the scene has no pool of that name; nothing is spawned");
  return pool;
}

bool SpawnerGeneral::PointPosition(int i, engine::Vector3& out) const {
  if (i < 0 || i >= static_cast<int>(positionList.size())) return false;
  const engine::Transform* t = positionList[static_cast<size_t>(i)].get();
  if (!t) return false;
  out = t->position();
  return true;
}

bool SpawnerGeneral::HasSpawnPoints() {
  if (!positionList.empty()) return true;
  WarnOnce("no spawn points (positionList is empty); nothing is spawned");
  return false;
}

int32_t SpawnerGeneral::NumberToSpawnFor(float rate) {
  // A rate of 2.7 gives 2 and 0.5 gives 0, which lets nothing spawn. A rate of 0 gives 1, so
  // callers that treat 0 as "off" must test the rate itself.
  return rate != 0.0f ? static_cast<int32_t>(std::floor(rate)) : 1;
}

bool SpawnerGeneral::InRing(engine::Vector3 p, float lo, float hi) {
  const float d = GetDistanceToPlayer(p);
  // The largest float, returned without a leader, fails the upper test for any smaller `hi`.
  return d > lo && d <= hi;
}

int SpawnerGeneral::RandomPointInRing(int tries, float lo, float hi, bool skipTaken,
                                      engine::Vector3& at) {
  // The shorter of the two lists bounds the draw, so the flag lookup below stays in range.
  const size_t points =
      skipTaken ? std::min(positionList.size(), existList.size()) : positionList.size();
  const int n = static_cast<int>(points);
  if (n == 0) return -1;
  // Points are drawn with replacement, and a taken or distant one uses up a try. So -1 does not
  // prove that no point fits, and `at` may then hold a rejected position.
  for (int t = 0; t < tries; ++t) {
    const int i = engine::Random::Range(0, n);
    if (skipTaken && existList[static_cast<size_t>(i)]) continue;
    if (PointPosition(i, at) && InRing(at, lo, hi)) return i;
  }
  return -1;
}

engine::GameObject* SpawnerGeneral::SpawnFromPool(engine::Vector3 position,
                                                  engine::Quaternion rotation) {
  // The template comes first: with none, the pool is not even looked up.
  const engine::Prefab* prefab = PickTemplate();
  engine::SpawnPool* pool = prefab ? Pool() : nullptr;
  return pool ? pool->Spawn(*prefab, position, rotation) : nullptr;
}

void SpawnerGeneral::RaiseOptimize(int32_t change, engine::Transform* object) {
  if (optimizeListener) optimizeListener->OnUpdatePoolOptimize.Raise(change, object);
}
