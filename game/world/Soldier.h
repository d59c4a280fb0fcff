#pragma once
// A soldier: patrols its box (PatrolSoldier), hurts horde zombies that come into its reach (a
// trigger on a child), dies to thrown zombies or at once to the leader's touch and leaves one
// stunned human. Pooled in "PoolSoldier"; its spawn point stays taken while it lives.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/world/IDespawnable.h"
#include "game/world/ISoldierTarget.h"

namespace engine {
class GameObject;
}

class HPViewer;
class SpawnerLevelHuman;
class SpawnerSolider;

class Soldier : public engine::Behaviour, public IDespawnable, public ISoldierTarget {
 public:
  static constexpr float kKnockBack = 0.125f;
  static constexpr float kReleaseRange = 2.5f;
  static constexpr float kExplosionSeconds = 1.8f;

  // --- set with the template ---
  engine::Prefab explosion;
  HPViewer* hpViewer = nullptr;
  engine::GameObject* pulsingImgGO = nullptr;  // shown in kill-soldiers levels only

  // --- found at creation ---
  engine::Ref<SpawnerSolider> soldierSpawner;
  engine::Ref<SpawnerLevelHuman> spawnerLevelHuman;

  int32_t index = 0;  // spawn point held
  bool letItDie = false;
  int16_t lives = 0;
  int16_t maxLives = 0;
  int16_t damage = 0;  // per zombie entering its reach

  void decreaseLives(int numberToDecrease) override;
  // Mission count, a stunned human, explosion, camera shake, laugh, back to the pool. Once per
  // life, whichever of a hit and the leader's touch comes first.
  void SoldierDie();
  void DespawnOutSideCameraView() override;

  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  bool dead_ = false;
};
