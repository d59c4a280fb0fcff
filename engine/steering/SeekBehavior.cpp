/*
 * Resolves the target into the space of the agent's position, derives a desired velocity from it
 * and turns that into a limited force. The steps are separate methods so that a subclass can
 * change the velocity and keep the rest.
 */
#include "engine/steering/SeekBehavior.h"

#include "engine/steering/SteeringAgent.h"

namespace engine {

void SeekBehavior::SetTarget(Transform* target) {
  target_ = target;
  kind_ = target ? TargetKind::Transform : TargetKind::None;
}

void SeekBehavior::SetTargetPosition(Vector3 position) {
  target_ = nullptr;
  targetPosition_ = position;
  kind_ = TargetKind::Point;
}

void SeekBehavior::ClearTarget() {
  target_ = nullptr;
  kind_ = TargetKind::None;
}

bool SeekBehavior::HasTarget() const {
  return kind_ == TargetKind::Point || (kind_ == TargetKind::Transform && target_);
}

bool SeekBehavior::TryGetTarget(const SteeringAgent& agent, Vector3& out) const {
  if (kind_ == TargetKind::Point) {
    out = targetPosition_ + agent.targetOffset;
    return true;
  }
  const Transform* t = kind_ == TargetKind::Transform ? target_.get() : nullptr;
  if (!t) return false;
  // The offset is in the target's local space, so it turns with the target; a zero offset needs
  // only the position.
  const Vector3 world =
      agent.targetOffset == Vector3(0.0f) ? t->position() : t->TransformPoint(agent.targetOffset);
  // An agent without a parent uses world space as it is.
  const Transform* parent = agent.transform()->parent();
  out = parent ? parent->InverseTransformPoint(world) : world;
  return true;
}

float SeekBehavior::DesiredSpeed(const SteeringAgent& agent) const {
  return desiredSpeed > 0.0f ? desiredSpeed : agent.MaxSpeed() * Math::Clamp01(agent.throttle);
}

Vector3 SeekBehavior::SteerTowards(const SteeringAgent& agent, Vector3 desired) const {
  // The floor avoids a division by zero when responseTime is 0.
  const float t = responseTime > 1e-4f ? responseTime : 1e-4f;
  // Going from speed 3 to 5 along one line in 0.2 seconds asks for 10, which is then cut to
  // MaxForce() if that is lower.
  return Math::ClampMagnitude((desired - agent.velocity) / t, agent.MaxForce());
}

void SeekBehavior::GetSteeringBehaviorVector(Vector3& steer, SteeringAgent& agent,
                                             std::span<const Neighbor>) {
  Vector3 target;
  if (!TryGetTarget(agent, target)) {
    steer = Vector3(0.0f);
    return;
  }
  const Vector3 desired = Math::Normalized(target - agent.position) * DesiredSpeed(agent);
  steer = SteerTowards(agent, desired);
}

}  // namespace engine
