#pragma once
// Steers towards a target at full speed: the force turns the current velocity into the desired one
// (towards the target at the desired speed) within `responseTime`, limited to the maximum force.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/steering/SteeringBehavior.h"

namespace engine {

class SeekBehavior : public SteeringBehavior {
 public:
  // The speed the agent is steered to reach, units per second; 0: the agent's MaxSpeed() times its
  // throttle. Set it above that when the agent's own limit is higher (a speed upgrade applied by a
  // subclass), or seeking stops pushing at the settings' speed.
  float desiredSpeed = 0.0f;
  float DesiredSpeed(const SteeringAgent& agent) const;
  // Seconds in which the force would reach the desired velocity, were it not limited. Shorter is
  // snappier; much longer lets an arriving agent overshoot.
  float responseTime = 0.2f;
  // The force that turns the agent's velocity into `desired`, limited to its maximum force.
  Vector3 SteerTowards(const SteeringAgent& agent, Vector3 desired) const;

  // Follows a transform's world position (converted into each agent's parent space). Once that
  // transform is destroyed the behaviour asks for no force.
  void SetTarget(Transform* target);
  // A fixed point in the agents' (parent) space.
  void SetTargetPosition(Vector3 position);
  void ClearTarget();
  bool HasTarget() const;
  // The target in `agent`'s space, moved by the agent's targetOffset; false when there is none.
  bool TryGetTarget(const SteeringAgent& agent, Vector3& out) const;

  void GetSteeringBehaviorVector(Vector3& steer, SteeringAgent& agent,
                                 std::span<const Neighbor> surroundings) override;
  bool CanUseTagFilter() const override { return false; }

 protected:
  enum class TargetKind { None, Transform, Point };
  TargetKind kind_ = TargetKind::None;
  Ref<Transform> target_;
  Vector3 targetPosition_{0.0f};
};

}  // namespace engine
