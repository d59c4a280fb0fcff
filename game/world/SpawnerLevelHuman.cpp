/*
 * Spawns two kinds of human from one pool. Walking humans appear at random spawn points in a ring
 * around the leader, first through a few one-shot routines and then through the inherited loop,
 * and numberSpawned holds them to the cap. Blown humans are released by a routine that places one
 * per physics step and gives each an offset on a circle. Both kinds come back through DespawnOne,
 * which tells them apart by isNormal.
 */
#include "game/world/SpawnerLevelHuman.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/pool/SpawnPool.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/PoolKey.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/HumanBehavior.h"
#include "game/world/UpdateCheckListListener.h"

using engine::Vector3;

void SpawnerLevelHuman::Awake() {
  poolKey = PoolKey::POOL_KEY_POOLHUMAN;
  numberSpawned = 0;
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  // The cast drops the fraction, and a rate of 0 or no DifficultHandler gives a cap of 0: no
  // walking humans at all.
  numberToSpawn = difficulty ? static_cast<int32_t>(difficulty->SpawnHumanRate) : 0;
  waitSpawnTime = NumberConfig::CONSTANT_HUMAN_SPAWN_TIME;
}

void SpawnerLevelHuman::OnEnable() {
  for (int i = 0; i < kFirstNearSpawns; ++i) StartRoutine(GetFirstNearSpawn());
}

engine::Routine SpawnerLevelHuman::GetFirstNearSpawn() {
  co_await engine::NextFixedStep{};
  // Each routine checks the cap for itself just before spawning, so with a cap of 3 only three of
  // the five can succeed.
  if (numberSpawned >= numberToSpawn) co_return;
  // As many tries as there are points, but drawn at random, so some points may not be tested.
  TrySpawnInRing(static_cast<int>(positionList.size()), kNearMin, kNearMax);
}

void SpawnerLevelHuman::GetRespawn() {
  if (numberSpawned >= numberToSpawn) return;
  TrySpawnInRing(kRespawnTries, kRingMin, kRingMax);
}

bool SpawnerLevelHuman::TrySpawnInRing(int tries, float lo, float hi) {
  if (!HasSpawnPoints()) return false;
  Vector3 p;
  // Taken points are not skipped: this spawner sets no flags, and several humans may start from
  // the same point.
  const int i = RandomPointInRing(tries, lo, hi, false, p);
  if (i < 0) return false;
  const auto [position, rotation] = GetPositionToSpawn(i);
  SpawnOne(position, rotation);
  return true;
}

std::pair<Vector3, engine::Quaternion> SpawnerLevelHuman::GetPositionToSpawn(int positionIndex) {
  Vector3 p(0.0f);
  (void)PointPosition(positionIndex, p);
  // Random tilt about x and z, with no turn about y.
  const float x = engine::Random::Range(0.0f, 360.0f);
  const float z = engine::Random::Range(0.0f, 360.0f);
  return {p, engine::Math::Euler(x, 0.0f, z)};
}

void SpawnerLevelHuman::SpawnOne(Vector3 positionToSpawn, engine::Quaternion rotationToSpawn) {
  engine::GameObject* go = SpawnFromPool(positionToSpawn, rotationToSpawn);
  if (!go) return;
  if (HumanBehavior* human = go->GetComponent<HumanBehavior>()) human->SetUpForNormalHuman();
  ++numberSpawned;
  RaiseOptimize(UpdateCheckListListener::kSpawned, go->transform());
}

void SpawnerLevelHuman::DespawnOne(engine::GameObject* human) {
  engine::SpawnPool* pool = Pool();
  // A human handed back twice (eaten and culled in one step) is counted once.
  if (!human || !pool || !pool->IsSpawned(human)) return;
  const HumanBehavior* behavior = human->GetComponent<HumanBehavior>();
  // Blown humans never raised the count, so only normal ones lower it. The flag is read before the
  // pool takes the human back.
  if (behavior && behavior->isNormal) --numberSpawned;
  pool->Despawn(human);
  RaiseOptimize(UpdateCheckListListener::kDespawned, human->transform());
}

void SpawnerLevelHuman::CloneNHuman(int count, Vector3 center, float range) {
  StartRoutine(SpawnRandomHuman(count, center, range, false));
}

void SpawnerLevelHuman::CloneRandomNHuman(int count, Vector3 center, float range) {
  StartRoutine(SpawnRandomHuman(count, center, range, true));
}

engine::Routine SpawnerLevelHuman::SpawnRandomHuman(int count, Vector3 center, float range,
                                                    bool isRandom) {
  for (int i = 0; i < count; ++i) {
    // The lower factor keeps humans off the centre: a range of 10 gives radii from 2 to 10.
    const float r = isRandom ? range * engine::Random::Range(0.2f, 1.0f) : range;
    SpawnOneToBeBlown(center, CalculatePosition(i, count, r), engine::Math::Identity());
    // Yielding after each human spreads a burst of 20 over 20 physics steps.
    co_await engine::NextFixedStep{};
  }
}

Vector3 SpawnerLevelHuman::CalculatePosition(int index, int total, float range) {
  // Whole degrees: the division drops the fraction, so index 1 of 7 is 51 + 45 = 96°. Four humans
  // stand at 45, 135, 225 and 315°. The test on `total` avoids dividing by zero.
  const int a = (total > 0 ? (index * 360) / total : 0) + 45;
  const float theta = static_cast<float>(a) * 0.017453292f;
  return Vector3(std::cos(theta) * range, 0.0f, std::sin(theta) * range);
}

void SpawnerLevelHuman::SpawnOneToBeBlown(Vector3 position, Vector3 positionToClone,
                                          engine::Quaternion rotation) {
  // Only a height of exactly 0.05 is kept; any other centre, say at 1.2, puts the human at height
  // 0.
  const float height = position.y == 0.05f ? position.y : 0.0f;
  const Vector3 at(position.x, height, position.z);
  engine::GameObject* go = SpawnFromPool(at, rotation);
  if (!go) return;
  // The second argument is an offset from the centre, not a world position, when it comes from
  // SpawnRandomHuman.
  if (HumanBehavior* human = go->GetComponent<HumanBehavior>())
    human->SetUpForBlownHuman(at, positionToClone);
}
