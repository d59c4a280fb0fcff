#pragma once
// Keeps walking humans alive in a ring around the leader (squared ground distance 500 to 4500,
// the first five nearer: 25 to 500), and releases blown humans around wrecked houses, cars and
// soldiers, one per physics step. Walking humans are counted against numberToSpawn and announced
// to the culling lists; blown ones are neither.
#include <cstdint>
#include <utility>

#include "game/world/SpawnerGeneral.h"

class SpawnerLevelHuman : public SpawnerGeneral {
 public:
  static constexpr float kNearMin = 25.0f, kNearMax = 500.0f;    // first humans
  static constexpr float kRingMin = 500.0f, kRingMax = 4500.0f;  // respawn
  static constexpr int kRespawnTries = 20;
  static constexpr int kFirstNearSpawns = 5;

  int32_t numberSpawned = 0;  // walking humans alive

  void SpawnOne(engine::Vector3 positionToSpawn, engine::Quaternion rotationToSpawn) override;
  // Ignored for an object that is not a spawned human of the pool.
  void DespawnOne(engine::GameObject* human) override;
  void GetRespawn() override;

  std::pair<engine::Vector3, engine::Quaternion> GetPositionToSpawn(int positionIndex);
  // `count` blown humans on a circle of radius `range` around `center` (cars).
  void CloneNHuman(int count, engine::Vector3 center, float range);
  // The same at a random radius of 0.2 to 1 × `range` each (houses).
  void CloneRandomNHuman(int count, engine::Vector3 center, float range);
  // The release routine behind both, one human per physics step; run it on this spawner.
  engine::Routine SpawnRandomHuman(int count, engine::Vector3 center, float range, bool isRandom);
  void SpawnOneToBeBlown(engine::Vector3 position, engine::Vector3 positionToClone,
                         engine::Quaternion rotation);
  // Offset of the index-th of `total`: evenly on the circle, the first at 45°.
  [[nodiscard]] static engine::Vector3 CalculatePosition(int index, int total, float range);

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine GetFirstNearSpawn();
  // Up to `tries` random points; the first with lo < d <= hi gets a human. True if one spawned.
  bool TrySpawnInRing(int tries, float lo, float hi);
};
