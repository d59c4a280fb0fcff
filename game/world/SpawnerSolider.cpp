/*
 * Posts soldiers at free spawn points, at most one per attempt, and keeps each point reserved
 * until its soldier is handed back. GetRespawn notes the point in positionIndex, and SpawnOne
 * stamps it on the soldier, hands its transform to the patrol and sets the flag. DespawnOne undoes
 * this using the index the soldier carries.
 */
#include "game/world/SpawnerSolider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/SpawnPool.h"
#include "game/foundation/PoolKey.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/PatrolSoldier.h"
#include "game/world/Soldier.h"
#include "game/world/UpdateCheckListListener.h"

void SpawnerSolider::Awake() {
  numberSpawned = 0;
  waitSpawnTime = 0.5f;
  poolKey = PoolKey::POOL_KEY_POOLSOLDIER;
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  spawnSoldierRate = difficulty ? difficulty->SpawnSoldierRate : 0.0f;
  numberToSpawn = NumberToSpawnFor(spawnSoldierRate);
}

void SpawnerSolider::GetRespawn() {
  if (spawnSoldierRate == 0.0f || numberSpawned >= numberToSpawn) return;
  if (!HasSpawnPoints()) return;
  const int n = static_cast<int>(std::min(positionList.size(), existList.size()));
  // The lowest free point in the ring wins, with no random draw. If point 0 is taken, point 1 is
  // too far and point 2 lies 40 away (squared 1600), the soldier goes to point 2.
  for (int i = 0; i < n; ++i) {
    if (existList[size_t(i)]) continue;
    engine::Vector3 p;
    if (!PointPosition(i, p) || !InRing(p, kRingMin, kRingMax)) continue;
    positionIndex = i;
    SpawnOne(p, positionList[size_t(i)]->rotation());
    // Ends the attempt after one spawn; without it a single pass could fill every free point and
    // exceed the cap.
    return;
  }
}

void SpawnerSolider::SpawnOne(engine::Vector3 positionToSpawn, engine::Quaternion rotationToSpawn) {
  if (positionIndex < 0 || positionIndex >= static_cast<int>(existList.size())) return;
  engine::GameObject* go = SpawnFromPool(positionToSpawn, rotationToSpawn);
  if (!go) return;
  if (Soldier* soldier = go->GetComponent<Soldier>()) soldier->index = positionIndex;
  if (PatrolSoldier* patrol = go->GetComponent<PatrolSoldier>())
    patrol->SetUpPatrolSoldier(positionList[size_t(positionIndex)].get());
  existList[size_t(positionIndex)] = true;
  ++numberSpawned;
  RaiseOptimize(UpdateCheckListListener::kSpawned, go->transform());
}

void SpawnerSolider::DespawnOne(engine::GameObject* soldier) {
  engine::SpawnPool* pool = Pool();
  if (!soldier || !pool || !pool->IsSpawned(soldier)) return;
  RaiseOptimize(UpdateCheckListListener::kDespawned, soldier->transform());
  if (const Soldier* s = soldier->GetComponent<Soldier>()) {
    // Uses the soldier's own index, as positionIndex may by now name the point of a later spawn.
    if (s->index >= 0 && s->index < static_cast<int>(existList.size()))
      existList[size_t(s->index)] = false;
  }
  --numberSpawned;
  // Cleared before pooling, so the soldier does not go back marked as moving.
  if (PatrolSoldier* patrol = soldier->GetComponent<PatrolSoldier>()) patrol->isMoving = false;
  pool->Despawn(soldier);
}
