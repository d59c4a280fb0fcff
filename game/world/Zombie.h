#pragma once
// A horde zombie: its state, hit points and reactions (hits, knock-backs, death, mission points,
// launch and return). Pooled in "FlockPool": the creation step runs once per pooled object, the
// born step at every spawn. Next to it on the object: the steering agent, the rigid body, the
// animator and the Bullet component that handles the thrown phase.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/foundation/ZombieState.h"
#include "game/world/IDespawnable.h"
#include "game/world/IHideShowParts.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

class Bullet;
class CustomPhysicSteeringZombieAgent;
class SpawnerZombie;

class Zombie : public engine::Behaviour, public IDespawnable, public IHideShowParts {
 public:
  // --- set with the template ---
  engine::Animator* animation = nullptr;          // bools "isFlying", "isDead"; trigger "isBlown"
  engine::Prefab bloodFx;                         // shown for 0.8 s when hurt or launched
  engine::Transform* positionTextDame = nullptr;  // where floating damage texts appear
  std::vector<engine::GameObject*> childList;     // the visible parts; shown at every spawn
  engine::GameObject* trailRendererReference = nullptr;  // the flight trail, shown only in flight
  CustomPhysicSteeringZombieAgent* flockPathReference = nullptr;
  engine::Rigidbody* bodyReference = nullptr;

  // --- found or given at run time ---
  engine::Ref<SpawnerZombie> zombieSpawner;  // on the object tagged "Gameplay Controller"
  engine::Ref<engine::Transform> leaderTargetReference;
  Bullet* bulletReference = nullptr;  // the Bullet of this object, taken at creation
  // The level's ground (tagged "Ground"), taken at creation: the floor the body walks on while
  // it follows the horde, held there by the physics world instead of a contact.
  engine::Ref<engine::Collider> groundReference;

  ZombieState myState = ZombieState::BrandNew;
  int32_t hitPoint = 0;
  int32_t madCarDamage = 0;  // 2 × the difficulty's MadCarDamage, truncated, taken at creation
  // Picked for a throw or flying: takes no damage and cannot be picked again.
  bool isUnstopable = false;
  bool didILaunched = false;  // flying; its contacts belong to the Bullet component

  int32_t Identity() const { return identity_; }
  bool isDead() const { return isDead_; }

  // Called by the spawner after each spawn: serial number and leader.
  void ZombieCloneSetup(engine::Transform* rozidorVudu, int32_t identity);
  // Soldiers, meteors and police cars. Ignored while isUnstopable.
  void DecreaseZombieHitPoint(int32_t amount);
  // Knock-back along the zombie's backward direction by p × 75 units over 0.75 s; only while it
  // has hit points and is active.
  void OnCrashAddForce(float percentageOfForce);
  // Loads the zombie into the mission point `specialPoint` unless the point is busy.
  void SolveEscapeMission(engine::GameObject* specialPoint);
  // Homing (index -1): back to the horde. Bullet with a fire point index: launch from it.
  // BrandNew: the born step.
  void SetMyState(ZombieState state, int indexFirePointPosition);
  ZombieState GetMyState() const { return myState; }
  int32_t GetHitPoint() const { return hitPoint; }
  bool GetIsUnstopable() const { return isUnstopable; }
  void SetUnstopable() { isUnstopable = true; }
  // A horde member again: not picked, creep layer, steering on, trail hidden, not flying.
  void BackToRozidorVudu();
  void SetLeaderTargetReference(engine::Transform* leader) { leaderTargetReference = leader; }
  // Hands the zombie back to its spawner.
  void DespawnOutSideCameraView() override;
  // Shown again by the culling: every part but the flight trail, which only a zombie in flight
  // shows.
  [[nodiscard]] bool ShowsChild(const engine::GameObject* child) const override;
  // Not in flight: a thrown zombie keeps its collider to land and hit.
  [[nodiscard]] bool CanHideCollider() const override { return !didILaunched; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void BornStep();
  void Launch(int indexFirePointPosition);
  void HandleWalkingContact(engine::GameObject* other, bool solid);
  void SetSteering(bool on);
  void KeepToTheGround(bool on);
  void ShowBlood();
  engine::Routine DyingIE();
  engine::Routine KnockBackIE(engine::Vector3 direction, float percentageOfForce);

  int32_t identity_ = 0;
  bool isDead_ = false;
  engine::RoutineId knockBackRoutine_ = 0;
};
