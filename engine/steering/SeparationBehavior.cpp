#include "engine/steering/SeparationBehavior.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/steering/SteeringAgent.h"

namespace engine {

namespace {
// A direction on the ground plane for two agents at the same point: the same line for the pair,
// opposite senses for the two, so they part instead of drifting together. Scene ids, so the
// level plays the same whatever was made before it.
Vector3 PartingDirection(const SteeringAgent& self, const SteeringAgent& other) {
  const int a = self.SceneInstanceId(), b = other.SceneInstanceId();
  const uint32_t lo = static_cast<uint32_t>(a < b ? a : b),
                 hi = static_cast<uint32_t>(a < b ? b : a);
  uint32_t h = lo * 73856093u ^ hi * 19349663u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  const float angle = static_cast<float>(h) * (6.2831853f / 4294967296.0f);
  const Vector3 u(std::cos(angle), 0.0f, std::sin(angle));
  return a < b ? u : -u;
}
}  // namespace

void SeparationBehavior::GetSteeringBehaviorVector(Vector3& steer, SteeringAgent& agent,
                                                   std::span<const Neighbor> surroundings) {
  steer = Vector3(0.0f);
  const float r =
      radius > 0.0f ? radius : (agent.activeSettings ? agent.activeSettings->neighborRadius : 0.0f);
  if (r <= 0.0f) return;
  // away × (1 − d/r) = −offset × (1/d − 1/r).
  const float r2 = r * r;
  const float inverseRadius = 1.0f / r;
  Vector3 push(0.0f);
  for (const Neighbor& n : surroundings) {
    if (n.sqrDistance > r2) continue;
    if (n.sqrDistance < 1e-10f) {
      push += PartingDirection(agent, *n.agent);
      continue;
    }
    push -= n.offset * (1.0f / std::sqrt(n.sqrDistance) - inverseRadius);
  }
  steer = Math::ClampMagnitude(push, 1.0f) * agent.MaxForce();
}

}  // namespace engine
