#pragma once
// A soldier's patrol: legs between random points of the box around its spawn point, each more
// than 10 units from where the soldier stands, at 2 × the difficulty's soldier speed.
#include "engine/core/Math.h"
#include "game/world/PatrolGenernal.h"

namespace engine {
class Transform;
}

class PatrolSoldier : public PatrolGenernal {
 public:
  static constexpr float kMinLeg = 10.0f;
  // A box too small for a point that far gets its farthest of this many draws instead.
  static constexpr int kWaypointDraws = 32;

  engine::Vector3 initPosition{0.0f};
  float speed = 2.0f;
  float patrolDistanceX = 0.0f;  // half-extents of the patrol box
  float patrolDistanceZ = 0.0f;

  // From the spawn point: its position and the x / z half-extents of its BoxCollider's bounds.
  void SetUpPatrolSoldier(engine::Transform* moveArea);
  void StartMoving();
  void MoveToNextPoint() override;
  [[nodiscard]] engine::Vector3 GetRandomWaypoint();
  void SetMoving(bool willMove) { isMoving = willMove; }
};
