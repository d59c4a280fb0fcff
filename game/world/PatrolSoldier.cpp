/*
 * Chains random legs around a spawn point on top of PatrolGenernal. SetUpPatrolSoldier reads the
 * area and speed, StartMoving puts the soldier at the centre, and MoveToNextPoint hands a waypoint
 * to StartLeg, whose end calls MoveToNextPoint again. Clearing isMoving lets the current leg
 * finish and starts no other.
 */
#include "game/world/PatrolSoldier.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/progress/DifficultHandler.h"

using engine::Vector3;

void PatrolSoldier::SetUpPatrolSoldier(engine::Transform* moveArea) {
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  speed = (difficulty ? difficulty->SoldierSpeed : 0.0f) * 2.0f;
  if (moveArea) {
    initPosition = moveArea->position();
    patrolDistanceX = patrolDistanceZ = 0.0f;
    if (const auto* box = moveArea->GetComponent<engine::BoxCollider>()) {
      const engine::Bounds b = box->bounds();
      patrolDistanceX = b.extents.x;
      patrolDistanceZ = b.extents.z;
    }
  }
  // Must be set before StartMoving, because MoveToNextPoint returns at once while it is false.
  // OnEnable clears it, so set-up has to follow enabling.
  isMoving = true;
  StartMoving();
}

void PatrolSoldier::StartMoving() {
  transform()->SetPosition(initPosition);
  MoveToNextPoint();
}

void PatrolSoldier::MoveToNextPoint() {
  if (!isMoving) return;
  // With no speed the leg time would be 0 and StartLeg would jump the soldier to a new waypoint
  // every frame. The negated test catches NaN too.
  if (!(speed > 0.0f)) {
    // A data table without a soldier speed: the soldier stands guard where it is.
    engine::Debug::LogWarning("PatrolSoldier: speed " + std::to_string(speed) +
                              " is not positive; the soldier stands where it is");
    isMoving = false;
    return;
  }
  const Vector3 target = GetRandomWaypoint();
  const float t = CalculateTimeToMove(transform()->position(), target, speed);
  FaceTarget(target);
  StartLeg(target, t);
}

Vector3 PatrolSoldier::GetRandomWaypoint() {
  const Vector3 here = transform()->position();
  Vector3 best = initPosition;
  // Below any real distance, so the first draw replaces the fallback. In a box of half-extents 3 ×
  // 3 the diagonal is about 8.5, so no draw made from inside it passes 10 and the farthest of them
  // is used.
  float bestDistance = -1.0f;
  for (int i = 0; i < kWaypointDraws; ++i) {
    const float x = initPosition.x + engine::Random::Range(-patrolDistanceX, patrolDistanceX);
    const float z = initPosition.z + engine::Random::Range(-patrolDistanceZ, patrolDistanceZ);
    const Vector3 candidate(x, 0.0f, z);
    const float d = engine::Math::Magnitude(candidate - here);
    if (d > kMinLeg) return candidate;
    if (d > bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}
