/*
 * Sums the headings of the neighbours in range and steers by the difference between their common
 * direction and the agent's own.
 */
#include "engine/steering/AlignmentBehavior.h"

#include "engine/steering/SteeringAgent.h"

namespace engine {

void AlignmentBehavior::GetSteeringBehaviorVector(Vector3& steer, SteeringAgent& agent,
                                                  std::span<const Neighbor> surroundings) {
  steer = Vector3(0.0f);
  const float r =
      radius > 0.0f ? radius : (agent.activeSettings ? agent.activeSettings->neighborRadius : 0.0f);
  if (r <= 0.0f) return;
  const float r2 = r * r;
  Vector3 headings(0.0f);
  for (const Neighbor& n : surroundings)
    if (n.sqrDistance <= r2) headings += n.forward;
  const Vector3 mean = Math::Normalized(headings);
  // A zero mean offers no direction; going on would push the agent straight against its own
  // forward.
  if (Math::SqrMagnitude(mean) == 0.0f) return;
  steer = Math::ClampMagnitude(mean - agent.forward, 1.0f) * agent.MaxForce();
}

}  // namespace engine
