/*
 * Fills free spawn points with civilian cars and takes cars of both kinds back into the shared
 * pool. The chosen point travels from GetRespawn to SpawnOne through positionIndex, is stamped on
 * the car as its index, and comes back with the car in DespawnOne to free the right flag. Awake
 * sets the pool name, the period and the cap that the inherited loop works with.
 */
#include "game/world/SpawnerLevelCar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/pool/SpawnPool.h"
#include "game/foundation/PoolKey.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/Car.h"
#include "game/world/UpdateCheckListListener.h"

void SpawnerLevelCar::Awake() {
  numberSpawned = 0;
  waitSpawnTime = 0.5f;
  poolKey = PoolKey::POOL_KEY_POOLCAR;
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  spawnCarRate = difficulty ? difficulty->SpawnCarRate : 0.0f;
  numberToSpawn = NumberToSpawnFor(spawnCarRate);
}

void SpawnerLevelCar::GetRespawn() {
  // The rate is tested as well as the cap, because a rate of 0 still yields a cap of 1.
  if (spawnCarRate == 0.0f || numberSpawned >= numberToSpawn) return;
  if (!HasSpawnPoints()) return;
  engine::Vector3 p;
  const int i = RandomPointInRing(kTries, kRingMin, kRingMax, true, p);
  if (i < 0) return;
  // Must be set before SpawnOne, whose parameters carry only the pose and not the point.
  positionIndex = i;
  SpawnOne(p, positionList[size_t(i)]->rotation());
}

void SpawnerLevelCar::SpawnOne(engine::Vector3 positionToSpawn,
                               engine::Quaternion rotationToSpawn) {
  if (positionIndex < 0 || positionIndex >= static_cast<int>(existList.size())) return;
  engine::GameObject* go = SpawnFromPool(positionToSpawn, rotationToSpawn);
  if (!go) return;
  if (Car* car = go->GetComponent<Car>()) {
    car->index = positionIndex;
    car->IAmANormalCar();
  }
  existList[size_t(positionIndex)] = true;
  ++numberSpawned;
  RaiseOptimize(UpdateCheckListListener::kSpawned, go->transform());
}

void SpawnerLevelCar::DespawnOne(engine::GameObject* car) {
  engine::SpawnPool* pool = Pool();
  if (!car || !pool || !pool->IsSpawned(car)) return;
  RaiseOptimize(UpdateCheckListListener::kDespawned, car->transform());
  const Car* c = car->GetComponent<Car>();
  // Police cars were never counted or flagged here, so lowering the count for one would let an
  // extra civilian car in.
  if (c && !c->isMadCar) {
    if (c->index >= 0 && c->index < static_cast<int>(existList.size()))
      existList[size_t(c->index)] = false;
    --numberSpawned;
  }
  pool->Despawn(car);
}
