#pragma once
// A human: walks under its steering agent (a normal human from the respawn logic) or lies
// stunned where it was thrown (a blown human released by a house, car or soldier). A horde
// zombie or the leader touching it turns it into a zombie. Pooled in "PoolHuman": the creation
// step runs once per pooled object, the set-ups at every spawn.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/world/IDespawnable.h"

namespace engine {
class Animator;
class Collider;
class Material;
class MeshRenderer;
class GameObject;
class Rigidbody;
class SteeringAgent;
class Transform;
}  // namespace engine

class SpawnerLevelHuman;
class SpawnerZombie;

class HumanBehavior : public engine::Behaviour, public IDespawnable {
 public:
  static constexpr float kBloodSeconds = 0.8f;
  static constexpr float kBlownFlightSeconds = 0.75f;  // the throw out of a wreck
  static constexpr float kBlownUntouchableSeconds = 1.0f;
  static constexpr float kStarsAfterSeconds = 2.5f;
  static constexpr float kGeneChance = 0.01f;

  // --- set with the template ---
  engine::Prefab bloodFx;
  engine::Animator* anim = nullptr;  // bool "isBlown"
  engine::GameObject* starStun = nullptr;
  engine::Transform* textDamePosition = nullptr;
  engine::SteeringAgent* physicsSteeringAgentRef = nullptr;
  engine::Rigidbody* bodyRef = nullptr;
  engine::Collider* colliderRef = nullptr;
  // How it is drawn: upright in walkingLook, lying on its back in stunnedLook while blown.
  engine::MeshRenderer* bodyLook = nullptr;
  std::shared_ptr<engine::Material> walkingLook;
  std::shared_ptr<engine::Material> stunnedLook;

  // --- found at creation ---
  engine::Ref<SpawnerZombie> zombieSpawnRef;
  engine::Ref<SpawnerLevelHuman> humanSpawnerRef;
  // The flat ground it walks and lies on, its body's floor (see Rigidbody::SetFloor).
  engine::Ref<engine::Collider> groundRef;

  bool isNormal = false;
  bool isReadyToTouch = false;

  // A walking human: counted, steering, touchable.
  void SetUpForNormalHuman();
  // A stunned human thrown from `position` to position + `positionToClone`.
  void SetUpForBlownHuman(engine::Vector3 position, engine::Vector3 positionToClone);
  // Mission count, the zombie in its place, blood, maybe a scream, back to the pool.
  void HumanDie();
  // The leader's rare gene, in a cleared level only.
  void SpawnRandomGene(engine::Transform* rozidorTransform);
  void DespawnOutSideCameraView() override;

  [[nodiscard]] bool hasTouched() const { return hasTouched_; }
  // Blown and not yet eaten.
  [[nodiscard]] bool IsStunned() const { return !isNormal; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void Touched(engine::GameObject* other, bool solid);
  void ShowStunned(bool stunned);
  void KeepToTheGround();
  engine::Routine BlownFirst();
  engine::Routine HumanBlownOut();

  bool hasTouched_ = false;
};
