#pragma once
// Keeps up to numberToSpawn soldiers (the difficulty's rate, truncated; 1 for a rate of 0, which
// switches the spawner off anyway), one per free spawn point at squared ground distance 1000 to
// 4500 from the leader, walking the points in order, at most one every half second.
#include <cstdint>

#include "game/world/SpawnerGeneral.h"

class SpawnerSolider : public SpawnerGeneral {
 public:
  static constexpr float kRingMin = 1000.0f, kRingMax = 4500.0f;

  int32_t positionIndex = 0;
  int32_t numberSpawned = 0;
  float spawnSoldierRate = 0.0f;

  void GetRespawn() override;
  void SpawnOne(engine::Vector3 positionToSpawn, engine::Quaternion rotationToSpawn) override;
  // Ignored for an object that is not a spawned soldier of the pool.
  void DespawnOne(engine::GameObject* soldier) override;

  void Awake() override;
};
