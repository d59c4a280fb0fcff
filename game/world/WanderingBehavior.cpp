#include "game/world/WanderingBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/steering/SteeringAgent.h"

float WanderingBehavior::WanderAngle(int sceneInstanceId, float time) const {
  const float s = static_cast<float>(sceneInstanceId) * 0.001f;
  const float n = engine::Random::PerlinNoise(time * wanderIntensity, s * s);
  return (n - 0.5f) * wanderScope;
}

void WanderingBehavior::GetSteeringBehaviorVector(engine::Vector3& steer,
                                                  engine::SteeringAgent& agent,
                                                  std::span<const engine::Neighbor>) {
  const float angle = WanderAngle(agent.gameObject()->SceneInstanceId(), engine::Time::time);
  steer = engine::Math::Euler(angle, 0.0f, angle) * agent.forward * agent.MaxForce();
}
