#include "game/world/CustomPhysicSteeringZombieAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/UpgradeKey.h"
#include "game/progress/DataInGameHandler.h"
#include "game/world/TargetController.h"

using engine::Vector3;

void CustomPhysicSteeringZombieAgent::Create() {
  SteeringAgent::Create();
  body = GetComponent<engine::Rigidbody>();
  isInsideZone = false;
  speedRatio = 1.0f;
  if (const DataInGameHandler* data = DataInGameHandler::Instance())
    speedRatio = data->upgradeValueArr[UpgradeKey::SPEED_ZOMBIE];
}

void CustomPhysicSteeringZombieAgent::SetUpTarget(engine::Transform* leader) {
  leaderTarget = leader;
  leaderSteeringPoint = nullptr;
  if (leader) {
    if (const TargetController* controller = leader->GetComponent<TargetController>())
      leaderSteeringPoint = controller->GetSteeringPoint();
  }
}

engine::Vector3 CustomPhysicSteeringZombieAgent::FormationOffset(int slot, float step) {
  if (slot < kSharedSlots || !(step > 0.0f)) return Vector3(0.0f);
  // Out by `step` per slot, at angles spread over the half disc by the golden ratio, so that
  // slots next in number never line up. A horde of the game's size heads for the point itself
  // (the crowd sets its own spacing there); a much bigger one spreads its tail behind instead of
  // pressing it into the front.
  constexpr float kPi = 3.14159265f;
  const float radius = step * (static_cast<float>(slot) + 0.5f);
  const float turn = static_cast<float>(slot) * 0.618034f;
  const float angle = (turn - std::floor(turn)) * kPi;
  return Vector3(radius * std::cos(angle), 0.0f, -radius * std::sin(angle));
}

void CustomPhysicSteeringZombieAgent::SetFormationSlot(int slot) {
  formationSlot = slot;
  targetOffset = FormationOffset(slot, formationStep);
}

void CustomPhysicSteeringZombieAgent::Spawn(engine::Neighborhood* neighborhood, Vector3 at) {
  SteeringAgent::Spawn(neighborhood, at);
  if (body) body->SetVelocity(velocity);
}

void CustomPhysicSteeringZombieAgent::CheckDistanceFromTarget() {
  // Without a steering point the leader himself is the centre of the zone.
  const engine::Transform* centre =
      leaderSteeringPoint ? leaderSteeringPoint.get() : leaderTarget.get();
  if (!leaderTarget || !centre) {
    isInsideZone = false;
    return;
  }
  const Vector3 a = centre->position();
  const Vector3 b = transform()->position();
  const float dx = a.x - b.x, dz = a.z - b.z;
  isInsideZone = dx * dx + dz * dz <= distanceFromTarget;
}

void CustomPhysicSteeringZombieAgent::FixedUpdate() {
  SteeringAgent::FixedUpdate();  // the flock's acceleration of this step
  if (!body) return;
  CheckDistanceFromTarget();

  const Vector3 bodyVelocity = body->velocity();
  Vector3 v = bodyVelocity + acceleration * engine::Time::fixedDeltaTime;
  v.y = 0.0f;  // gravity is the body's business, not the flock's
  const float limit = std::max(0.0f, MaxSpeed() * engine::Math::Clamp01(throttle) * speedRatio);
  v = engine::Math::ClampMagnitude(v, limit);
  velocity = v;
  ValidateVelocity();
  v = velocity;

  if (isInsideZone) {
    body->SetVelocity(Vector3(v.x * 0.5f, bodyVelocity.y, v.z * 0.5f));
    if (leaderTarget) {
      Vector3 look = leaderTarget->position() - transform()->position();
      look.y = 0.0f;
      if (engine::Math::SqrMagnitude(look) > 1e-8f)
        body->MoveRotation(engine::Math::GroundLookRotation(look));
    }
    return;
  }

  body->SetVelocity(Vector3(v.x, bodyVelocity.y, v.z));
  if (engine::Math::SqrMagnitude(v) > 0.0f) body->MoveRotation(engine::Math::GroundLookRotation(v));
  position = transform()->localPosition();
  if (!ValidatePosition()) transform()->SetLocalPosition(position);
}
