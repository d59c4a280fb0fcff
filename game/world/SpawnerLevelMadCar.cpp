/*
 * Sends a limited number of police cars out from random spawn points near the leader and gives
 * each the full list of points to drive. Awake turns the difficulty's rate into the level's
 * allowance, GetRespawn picks a point on each pass of the inherited loop, and SpawnOne sets up the
 * pooled car and uses up one unit of the allowance. The pool is the one civilian cars use, so each
 * car is told its role at every spawn.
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
  numberToSpawn = NumberToSpawnFor(spawnMadCarRate);
}

void SpawnerLevelMadCar::GetRespawn() {
  // A rate of 3.8 allows three cars. A rate of 0 needs its own test, since it would otherwise
  // allow one.
  if (spawnMadCarRate == 0.0f || numberSpawned >= numberToSpawn) return;
  if (!HasSpawnPoints()) return;
  engine::Vector3 p;
  // Points are not reserved: SpawnOne sets no flag, so two cars may start from the same point.
  const int i = RandomPointInRing(kTries, kRingMin, kRingMax, false, p);
  if (i < 0) return;
  positionIndex = i;
  SpawnOne(p, positionList[size_t(i)]->rotation());
}

void SpawnerLevelMadCar::SpawnOne(engine::Vector3 positionToSpawn,
                                  engine::Quaternion rotationToSpawn) {
  // A police car is never handed back here, so numberSpawned counts every car sent: the level
  // gets numberToSpawn of them, not one more.
  if (numberSpawned >= numberToSpawn) return;
  engine::GameObject* go = SpawnFromPool(positionToSpawn, rotationToSpawn);
  // A failed spawn leaves the count alone, so a later attempt can try again.
  if (!go) return;
  if (Car* car = go->GetComponent<Car>()) {
    car->index = positionIndex;
    car->IAmAPoliceCar();
  }
  if (CarMadMovement* drive = go->GetComponent<CarMadMovement>())
    drive->SetUpPatrolMadCar(positionList);
  ++numberSpawned;
  RaiseOptimize(UpdateCheckListListener::kSpawned, go->transform());
}

void SpawnerLevelMadCar::DespawnOne(engine::GameObject* car) {
  engine::SpawnPool* pool = Pool();
  if (!car || !pool || !pool->IsSpawned(car)) return;
  RaiseOptimize(UpdateCheckListListener::kDespawned, car->transform());
  const Car* c = car->GetComponent<Car>();
  if (c && !c->isMadCar && c->index >= 0 && c->index < static_cast<int>(existList.size()))
    existList[size_t(c->index)] = false;
  --numberSpawned;
  pool->Despawn(car);
}
