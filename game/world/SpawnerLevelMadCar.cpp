/*
 * Sends police cars from random spawn points near the leader until the level's limit is reached.
 * GetRespawn picks the point and stores it in positionIndex; SpawnOne then takes a car from the
 * pool, gives it that index and hands it the whole point list for its patrol. Awake derives the
 * limit from the difficulty and has to run before either of them.
 */
#include "game/world/SpawnerLevelMadCar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/pool/SpawnPool.h"
#include "game/foundation/PoolKey.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/Car.h"
#include "game/world/CarMadMovement.h"
#include "game/world/UpdateCheckListListener.h"

void SpawnerLevelMadCar::Awake() {
  numberSpawned = 0;
  waitSpawnTime = 0.5f;
  poolKey = PoolKey::POOL_KEY_POOLCAR;
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  spawnMadCarRate = difficulty ? difficulty->SpawnMadCarRate : 0.0f;
  // A rate of 2.7 allows 2 cars and 0.5 allows none. A rate of 0 leaves a limit of 1, but
  // GetRespawn stops on the rate itself, so that limit matters only for direct calls of SpawnOne.
  numberToSpawn = spawnMadCarRate != 0.0f ? static_cast<int32_t>(std::floor(spawnMadCarRate)) : 1;
}

void SpawnerLevelMadCar::GetRespawn() {
  if (spawnMadCarRate == 0.0f || numberSpawned >= numberToSpawn) return;
  if (!HasSpawnPoints()) return;
  const int n = static_cast<int>(positionList.size());
  // existList is not consulted, so two cars may start from the same point. If no draw fits, this
  // call sends nothing.
  for (int t = 0; t < kTries; ++t) {
    const int i = engine::Random::Range(0, n);
    engine::Vector3 p;
    if (!PointPosition(i, p)) continue;
    const float d = GetDistanceToPlayer(p);
    if (d > kRingMin && d <= kRingMax) {
      // Must be set before SpawnOne, which copies it into the car; a direct caller has to set it
      // too.
      positionIndex = i;
      SpawnOne(p, positionList[size_t(i)]->rotation());
      return;
    }
  }
}

void SpawnerLevelMadCar::SpawnOne(engine::Vector3 positionToSpawn,
                                  engine::Quaternion rotationToSpawn) {
  // A police car is never handed back here, so numberSpawned counts every car sent: the level
  // gets numberToSpawn of them, not one more.
  if (numberSpawned >= numberToSpawn) return;
  const engine::Prefab* prefab = PickTemplate();
  engine::SpawnPool* pool = prefab ? Pool() : nullptr;
  if (!pool) return;
  engine::GameObject* go = pool->Spawn(*prefab, positionToSpawn, rotationToSpawn);
  if (!go) return;
  if (Car* car = go->GetComponent<Car>()) {
    car->index = positionIndex;
    car->IAmAPoliceCar();
  }
  if (CarMadMovement* drive = go->GetComponent<CarMadMovement>())
    drive->SetUpPatrolMadCar(positionList);
  ++numberSpawned;
  if (optimizeListener)
    optimizeListener->OnUpdatePoolOptimize.Raise(UpdateCheckListListener::kSpawned,
                                                 go->transform());
}

void SpawnerLevelMadCar::DespawnOne(engine::GameObject* car) {
  engine::SpawnPool* pool = Pool();
  if (!car || !pool || !pool->IsSpawned(car)) return;
  // Raised while the car is still spawned, so listeners get its transform before the pool takes it
  // back.
  if (optimizeListener)
    optimizeListener->OnUpdatePoolOptimize.Raise(UpdateCheckListListener::kDespawned,
                                                 car->transform());
  const Car* c = car->GetComponent<Car>();
  // SpawnOne marks no point as taken, so only a car with isMadCar false frees one here. The range
  // test keeps a bad index from writing outside existList.
  if (c && !c->isMadCar && c->index >= 0 && c->index < static_cast<int>(existList.size()))
    existList[size_t(c->index)] = false;
  --numberSpawned;
  pool->Despawn(car);
}
