#pragma once
// Sends police cars onto the loop through its spawn points: one at most every half second while
// the leader is at squared ground distance 500 to 4500 from a random point (20 tries), up to
// numberToSpawn in the whole level. Destroyed police cars go back through SpawnerLevelCar and are
// not replaced.
#include <cstdint>

#include "game/world/SpawnerGeneral.h"

class SpawnerLevelMadCar : public SpawnerGeneral {
 public:
  static constexpr float kRingMin = 500.0f, kRingMax = 4500.0f;
  static constexpr int kTries = 20;

  int32_t positionIndex = 0;
  int32_t numberSpawned = 0;  // police cars sent this level; only grows
  float spawnMadCarRate = 0.0f;

  void GetRespawn() override;
  // Never more than numberToSpawn police cars in a level, however it is called.
  void SpawnOne(engine::Vector3 positionToSpawn, engine::Quaternion rotationToSpawn) override;
  void DespawnOne(engine::GameObject* car) override;

  void Awake() override;
};
