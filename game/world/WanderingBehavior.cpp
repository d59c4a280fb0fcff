/*
 * Turns smooth noise into one tilt angle per agent and pushes along the tilted forward, ignoring
 * neighbours and the current velocity.
 */
#include "game/world/WanderingBehavior.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/steering/SteeringAgent.h"

float WanderingBehavior::WanderAngle(int sceneInstanceId, float time) const {
  const float s = static_cast<float>(sceneInstanceId) * 0.001f;
  const float n = engine::Random::PerlinNoise(time * wanderIntensity, s * s);
  // Centred on zero, so the agent leans both ways: noise 0.75 with the default scope gives 22.5
  // degrees.
  return (n - 0.5f) * wanderScope;
}

void WanderingBehavior::GetSteeringBehaviorVector(engine::Vector3& steer,
                                                  engine::SteeringAgent& agent,
                                                  std::span<const engine::Neighbor>) {
  const float angle = WanderAngle(agent.gameObject()->SceneInstanceId(), engine::Time::time);
  // Math::Euler(angle, 0, angle) without the yaw and with one sine and cosine for both tilts.
  const float half = angle * engine::Math::Deg2Rad * 0.5f;
  const float s = std::sin(half), c = std::cos(half);
  // The z tilt acts first, then the x tilt. Both are unit quaternions, so the forward keeps its
  // length and the force needs no clamp.
  const engine::Quaternion tilt = engine::Quaternion(c, engine::Vector3(1, 0, 0) * s) *
                                  engine::Quaternion(c, engine::Vector3(0, 0, 1) * s);
  steer = tilt * agent.forward * agent.MaxForce();
}
