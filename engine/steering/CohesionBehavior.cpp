/*
 * Averages the offsets of the neighbours in range; these are relative to the agent, so their mean
 * already points at the centre.
 */
#include "engine/steering/CohesionBehavior.h"

#include "engine/steering/SteeringAgent.h"

namespace engine {

void CohesionBehavior::GetSteeringBehaviorVector(Vector3& steer, SteeringAgent& agent,
                                                 std::span<const Neighbor> surroundings) {
  steer = Vector3(0.0f);
  const float r =
      radius > 0.0f ? radius : (agent.activeSettings ? agent.activeSettings->neighborRadius : 0.0f);
  if (r <= 0.0f) return;
  const float r2 = r * r;
  Vector3 sum(0.0f);
  int count = 0;
  for (const Neighbor& n : surroundings) {
    if (n.sqrDistance > r2) continue;
    sum += n.offset;
    ++count;
  }
  if (count == 0) return;
  const Vector3 toCentre = sum / static_cast<float>(count);
  // With r = 10 and a centre 5 units away, the agent gets half its maximum force.
  steer = Math::ClampMagnitude(toCentre / r, 1.0f) * agent.MaxForce();
}

}  // namespace engine
