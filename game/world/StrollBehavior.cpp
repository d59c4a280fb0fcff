/*
 * Asks for the force that would bring the agent to full speed along its slightly turned forward
 * within one physics step; neighbours play no part.
 */
#include "game/world/StrollBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/steering/SteeringAgent.h"

using engine::Vector3;

void StrollBehavior::GetSteeringBehaviorVector(Vector3& steer, engine::SteeringAgent& agent,
                                               std::span<const engine::Neighbor>) {
  Vector3 ahead(agent.forward.x, 0.0f, agent.forward.z);
  // A forward pointing straight up or down leaves nothing to normalise, so +z stands in.
  if (engine::Math::SqrMagnitude(ahead) < 1e-6f) ahead = Vector3(0.0f, 0.0f, 1.0f);
  ahead = engine::Math::Normalized(ahead);
  const float row = static_cast<float>(agent.gameObject()->SceneInstanceId()) * 0.37f;
  const float n = engine::Random::PerlinNoise(engine::Time::time * turnIntensity, row);
  // Per step a small turn; the noise decides which way and how hard.
  const float turn = (n - 0.5f) * turnScope * engine::Time::fixedDeltaTime;
  // The turn starts from the current forward, so noise sets a rate: 0.75 at the default scope
  // means 30 degrees a second.
  const Vector3 heading = engine::Math::Euler(0.0f, turn, 0.0f) * ahead;
  Vector3 desired = heading * agent.MaxSpeed() - agent.velocity;
  desired.y = 0.0f;
  steer = engine::Math::ClampMagnitude(desired / engine::Time::fixedDeltaTime, agent.MaxForce());
}
