#pragma once
// Drops waves of four meteors from offsetY above the leader after a quiet start: each a little
// farther from where he stood than the one before, 1 or 2 s apart, waves floor(25..29 / rate)
// seconds apart (the difficulty's SpawnRocketRate; 0: no meteors). Meteors come from the pool
// "PoolBurningGround" and are pushed down by `power` as they appear.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/world/SpawnerGeneral.h"

class SpawnerMeteor : public SpawnerGeneral {
 public:
  // --- set with the scene ---
  std::vector<engine::Prefab> dangerList;  // meteor templates
  float power = 3000.0f;
  float timeToWaitFirst = 10.0f;
  float offsetY = 100.0f;

  float spawnRocketRate = 0.0f;  // read at the start step

  // The start step: no spawn points and no respawn routine, the wave routine after the quiet
  // start instead.
  void Start() override;
  engine::Routine WaitAtStart();
  void StartSpawning();
  engine::Routine LoopSpawnRandomMeteor();
  // Above a point within ±xAbsRange / ±zAbsRange of the leader (x drawn first).
  [[nodiscard]] engine::Vector3 GetRandomPositionAroundRozidor(float xAbsRange, float zAbsRange);
  void SpawnOne(engine::Vector3 positionToSpawn, engine::Quaternion rotationToSpawn) override;
  // Ignored for an object that is not a spawned meteor of the pool.
  void DespawnOne(engine::GameObject* target) override;

  void Awake() override;

  // The four meteors of a wave: their x / z ranges around the leader.
  static constexpr float kWave[4][2] = {{3.0f, 2.0f}, {5.0f, 7.0f}, {5.0f, 15.0f}, {6.0f, 16.0f}};
};
