#pragma once
// Base of the level's spawners of humans, soldiers, cars, police cars and meteors: templates,
// spawn points with a flag per point, the pool they use, the most objects they keep alive, and
// the respawn routine that asks the subclass for one spawn attempt every waitSpawnTime seconds.
// On the level's controller object (tag "Gameplay Controller"), where others look them up.
//
// Every distance test is a squared distance on the ground plane (GetDistanceToPlayer).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/world/ISpawner.h"

namespace engine {
class GameObject;
class SpawnPool;
class Transform;
}  // namespace engine

class UpdateCheckListListener;

class SpawnerGeneral : public engine::Behaviour, public ISpawner {
 public:
  // --- set with the scene ---
  engine::Ref<engine::Transform> rozidorVudu;                // the leader
  engine::Ref<UpdateCheckListListener> optimizeListener;     // told of spawns; may be absent
  std::vector<engine::Prefab> objectToPoolArr;               // each spawn picks one at random
  std::vector<engine::Ref<engine::Transform>> positionList;  // spawn points

  std::vector<bool> existList;  // per spawn point: an object spawned there is alive
  std::string poolKey;
  int32_t numberToSpawn = 0;   // most objects kept alive
  float waitSpawnTime = 2.0f;  // seconds between respawn attempts

  // One spawn attempt of the respawn routine.
  virtual void GetRespawn() {}
  void SpawnOne(engine::Vector3, engine::Quaternion) override {}
  void DespawnOne(engine::GameObject*) override {}

  // One false per spawn point.
  void InitPositionList();
  // Starts one more respawn routine (the start step starts the first).
  void StartRespawn();
  // (x − leader.x)² + (z − leader.z)². Without a leader no point is ever near enough: the
  // largest float (reported once).
  [[nodiscard]] float GetDistanceToPlayer(engine::Vector3 positionToCheck);
  [[nodiscard]] int countActivePosition() const;
  // The most objects kept alive at a difficulty rate: the rate truncated, 1 for a rate of 0.
  [[nodiscard]] static int32_t NumberToSpawnFor(float rate);

  // The start step: the flags, then the respawn routine.
  void Start() override;

 protected:
  engine::Routine ReSpawnAll();
  // A template drawn uniformly from objectToPoolArr; null (reported once) when there is none.
  const engine::Prefab* PickTemplate();
  // The pool named poolKey; null (reported once) when the scene has none.
  engine::SpawnPool* Pool();
  // The position of spawn point i, if the point exists.
  bool PointPosition(int i, engine::Vector3& out) const;
  // Reports once that this spawner cannot spawn for `why`.
  void WarnOnce(const std::string& why);
  // Spawn points present (reported once when not).
  bool HasSpawnPoints();
  // lo < squared ground distance to the leader <= hi.
  [[nodiscard]] bool InRing(engine::Vector3 p, float lo, float hi);
  // Up to `tries` random spawn points (with `skipTaken`, those without a live object only): the
  // first in the ring, its index and position in `at`; -1 when none was.
  [[nodiscard]] int RandomPointInRing(int tries, float lo, float hi, bool skipTaken,
                                      engine::Vector3& at);
  // A template drawn from objectToPoolArr, spawned from the pool at the pose; null (reported
  // once) without a template or a pool, or when the pool gives nothing.
  engine::GameObject* SpawnFromPool(engine::Vector3 position, engine::Quaternion rotation);
  // Tells the culling lists, if any, that `object` was spawned or handed back
  // (UpdateCheckListListener::kSpawned / kDespawned).
  void RaiseOptimize(int32_t change, engine::Transform* object);

 private:
  bool warnedNoLeader_ = false;
  std::vector<std::string> warned_;
};
