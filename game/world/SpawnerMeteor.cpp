/*
 * Runs an endless routine that drops groups of four meteors around the leader. Start reads the
 * rate and begins the quiet wait, after which StartSpawning launches the wave loop. For each
 * meteor the loop asks for a fresh position and passes it to SpawnOne, which takes a random
 * template from the pool and pushes it down. No count of live meteors is kept.
 */
#include "game/world/SpawnerMeteor.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/SpawnPool.h"
#include "game/foundation/PoolKey.h"
#include "game/progress/DifficultHandler.h"

using engine::Vector3;

void SpawnerMeteor::Awake() { poolKey = PoolKey::POOL_KEY_POOLBURNINGGROUND; }

void SpawnerMeteor::Start() {
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  spawnRocketRate = difficulty ? difficulty->SpawnRocketRate : 0.0f;
  if (spawnRocketRate < 0.0f) {
    engine::Debug::LogWarning("SpawnerMeteor: a negative SpawnRocketRate (" +
                              std::to_string(spawnRocketRate) + ") means no meteors");
    // Zero is the loop's stop value; a negative rate would otherwise produce negative waiting
    // times.
    spawnRocketRate = 0.0f;
  }
  StartRoutine(WaitAtStart());
}

engine::Routine SpawnerMeteor::WaitAtStart() {
  co_await engine::WaitSeconds{timeToWaitFirst};
  StartSpawning();
}

// Each call starts another independent loop, so calling it twice doubles the waves.
void SpawnerMeteor::StartSpawning() { StartRoutine(LoopSpawnRandomMeteor()); }

engine::Routine SpawnerMeteor::LoopSpawnRandomMeteor() {
  for (;;) {
    // Tested before every wave, which also protects the division below. Setting the rate to 0
    // during play lets the current wave finish and then ends the routine for good.
    if (spawnRocketRate == 0.0f) co_return;
    const int k = engine::Random::Range(25, 30);
    // At rate 2 a draw of 25 waits floor(12.5) = 12 s and a draw of 29 waits 14 s. The time runs
    // from the last meteor of the previous wave.
    co_await engine::WaitSeconds{std::floor(static_cast<float>(k) / spawnRocketRate)};
    for (int i = 0; i < 4; ++i) {
      SpawnOne(GetRandomPositionAroundRozidor(kWave[i][0], kWave[i][1]), engine::Math::Identity());
      if (i < 3) co_await engine::WaitSeconds{static_cast<float>(engine::Random::Range(1, 3))};
    }
  }
}

Vector3 SpawnerMeteor::GetRandomPositionAroundRozidor(float xr, float zr) {
  // Read anew for each meteor, so a wave follows a leader who moves between drops.
  const Vector3 leader = rozidorVudu ? rozidorVudu->position() : Vector3(0.0f);
  if (!rozidorVudu) WarnOnce("no leader (rozidorVudu): meteors fall around the origin");
  const float x = leader.x + engine::Random::Range(-xr, xr);
  const float z = leader.z + engine::Random::Range(-zr, zr);
  return Vector3(x, leader.y + offsetY, z);
}

void SpawnerMeteor::SpawnOne(Vector3 positionToSpawn, engine::Quaternion rotationToSpawn) {
  if (dangerList.empty()) {
    WarnOnce("no meteor templates (dangerList is empty); no meteor falls");
    return;
  }
  engine::SpawnPool* pool = Pool();
  if (!pool) return;
  const int i = engine::Random::Range(0, static_cast<int>(dangerList.size()));
  engine::GameObject* go = pool->Spawn(dangerList[size_t(i)], positionToSpawn, rotationToSpawn);
  if (!go) return;
  if (auto* body = go->GetComponent<engine::Rigidbody>()) {
    // A body from the pool may still carry the speed of its last fall. The push follows the
    // spawner's own down direction, so tilting the spawner slants the fall.
    body->SetVelocity(Vector3(0.0f));
    body->AddForce(-transform()->up() * power, engine::ForceMode::Force);
  }
}

void SpawnerMeteor::DespawnOne(engine::GameObject* target) {
  engine::SpawnPool* pool = Pool();
  if (target && pool && pool->IsSpawned(target)) pool->Despawn(target);
}
