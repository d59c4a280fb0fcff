/*
 * Reuses the target lookup and the force rule of SeekBehavior and differs in the desired velocity
 * it feeds them.
 */
#include "engine/steering/ArriveBehavior.h"

#include <cmath>

#include "engine/steering/SteeringAgent.h"

namespace engine {

void ArriveBehavior::GetSteeringBehaviorVector(Vector3& steer, SteeringAgent& agent,
                                               std::span<const Neighbor>) {
  Vector3 target;
  if (!TryGetTarget(agent, target)) {
    steer = Vector3(0.0f);
    return;
  }
  const Vector3 to = target - agent.position;
  const float distance = Math::Magnitude(to);
  Vector3 desired(0.0f);
  // The second test keeps the division by `distance` away from zero when arrivalRadius is 0.
  if (distance > arrivalRadius && distance > 1e-5f) {
    float speed = DesiredSpeed(agent);
    // At 1.5 units from the target with a slowingRadius of 3, the speed is halved.
    if (slowingRadius > 0.0f && distance < slowingRadius) speed *= distance / slowingRadius;
    desired = to * (speed / distance);
  }
  steer = SteerTowards(agent, desired);
}

}  // namespace engine
