#pragma once
// A horde zombie's steering agent. The flocking package computes its acceleration; this agent
// moves the zombie's rigid body with it every physics step: at half speed and facing the leader
// inside the leader zone, at up to the horde speed along the steering direction outside it.
//
// The flock is planar (its neighbourhood flattens velocities); the body's own vertical speed is
// kept, so a zombie that lands from a throw falls under gravity as usual.
#include "engine/core/Object.h"
#include "engine/steering/SteeringAgent.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

class CustomPhysicSteeringZombieAgent : public engine::SteeringAgent {
 public:
  // The leader zone's radius, squared (world units²), on the ground plane. Set with the template.
  float distanceFromTarget = 16.0f;
  bool isInsideZone = false;
  engine::Ref<engine::Transform> leaderTarget;
  engine::Ref<engine::Transform> leaderSteeringPoint;
  engine::Rigidbody* body = nullptr;
  // The speed stat's in-game value, taken when the agent is created (it cannot change in a level).
  float speedRatio = 1.0f;
  // How much farther from the steering point each next formation slot lies (units); set with
  // the template. 0: every zombie heads for the steering point itself.
  float formationStep = 0.0f;
  int formationSlot = -1;  // given by the spawner; -1: none

  // Slots below this all lie on the steering point: the game's own horde (up to its cap of 300)
  // gathers there as one crowd.
  static constexpr int kSharedSlots = 300;

  // Heads for the slot's place in the formation: the first kSharedSlots on the steering point,
  // later ones farther out by number, in a half disc behind it (in the leader's frame).
  void SetFormationSlot(int slot);
  // Where slot `slot` sits relative to the steering point, in the leader's frame.
  static engine::Vector3 FormationOffset(int slot, float step);

  // Binds the agent to the leader and his TargetController's steering point.
  void SetUpTarget(engine::Transform* leader);
  // The package's spawn, then the agent's (cleared) velocity into the body.
  void Spawn(engine::Neighborhood* neighborhood, engine::Vector3 position) override;
  // The body moves in FixedUpdate instead.
  void ApplySteeringAcceleration() override {}
  // isInsideZone = squared ground distance to the steering point <= distanceFromTarget.
  void CheckDistanceFromTarget();

  void Create() override;
  void FixedUpdate() override;
};
