/*
 * After the base agent's physics step, adds its acceleration to the body's ground velocity, caps
 * the speed by throttle and turns the body to match.
 */
#include "game/world/HumanSteeringAgent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

using engine::Vector3;

void HumanSteeringAgent::Create() {
  SteeringAgent::Create();
  body = GetComponent<engine::Rigidbody>();
}

void HumanSteeringAgent::FixedUpdate() {
  SteeringAgent::FixedUpdate();
  if (!body || body->isKinematic()) return;
  const Vector3 bodyVelocity = body->velocity();
  Vector3 v = bodyVelocity + acceleration * engine::Time::fixedDeltaTime;
  v.y = 0.0f;
  v = engine::Math::ClampMagnitude(v, std::max(0.0f, MaxSpeed() * engine::Math::Clamp01(throttle)));
  velocity = v;
  // The body's own vertical speed is put back, so steering does not cancel a fall.
  body->SetVelocity(Vector3(v.x, bodyVelocity.y, v.z));
  if (engine::Math::SqrMagnitude(v) > 1e-6f) body->MoveRotation(engine::Math::LookRotation(v));
}
