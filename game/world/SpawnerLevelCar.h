#pragma once
// Parks up to numberToSpawn civilian cars (the difficulty's rate, truncated), one per free spawn
// point at squared ground distance 1000 to 4500 from the leader, trying up to 30 random points
// every half second. Also hands destroyed police cars back to the pool "PoolCar".
#include <cstdint>

#include "game/world/SpawnerGeneral.h"

class SpawnerLevelCar : public SpawnerGeneral {
 public:
  static constexpr float kRingMin = 1000.0f, kRingMax = 4500.0f;
  static constexpr int kTries = 30;

  int32_t positionIndex = 0;
  int32_t numberSpawned = 0;
  float spawnCarRate = 0.0f;

  void GetRespawn() override;
  void SpawnOne(engine::Vector3 positionToSpawn, engine::Quaternion rotationToSpawn) override;
  // Civilian cars free their point and their count; police cars only go back to the pool.
  // Ignored for an object that is not a spawned car of the pool.
  void DespawnOne(engine::GameObject* car) override;

  void Awake() override;
};
