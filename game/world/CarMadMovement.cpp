/*
 * Drives the car round its point list one leg at a time. MoveToNextPoint advances firstPointIndex
 * and passes the target and travel time to the inherited StartLeg.
 */
#include "game/world/CarMadMovement.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/foundation/NumberConfig.h"

using engine::Vector3;

void CarMadMovement::SetUpPatrolMadCar(const std::vector<engine::Ref<engine::Transform>>& points) {
  speed = NumberConfig::CONSTANT_MAD_POLICE_SPEED;
  mapPointList = points;
  SetUpPatrol();
  firstPointIndex = engine::Random::Range(0, static_cast<int>(mapPointList.size()));
  StartMoving(firstPointIndex);
}

bool CarMadMovement::PointAt(int i, Vector3& out) const {
  // Refuses an index outside the list, including any index into an empty one, and a reference that
  // is no longer set.
  if (i < 0 || i >= static_cast<int>(mapPointList.size()) || !mapPointList[size_t(i)]) return false;
  out = mapPointList[size_t(i)]->position();
  return true;
}

void CarMadMovement::StartMoving(int startIndex) {
  Vector3 at;
  if (PointAt(startIndex, at)) transform()->SetPosition(at);
  MoveToNextPoint();
}

void CarMadMovement::MoveToNextPoint() {
  const int n = static_cast<int>(mapPointList.size());
  if (!isMoving || n < 2) return;
  Vector3 from, to;
  if (!PointAt(firstPointIndex, from)) return;
  // Wraps at the end: with 3 points, index 2 is followed by 0.
  firstPointIndex = (firstPointIndex + 1) % n;
  if (!PointAt(firstPointIndex, to)) return;
  // Constant speed whatever the leg's length: 40 units at speed 20 take 2 s.
  const float t = engine::Math::Magnitude(from - to) / speed;
  FaceTarget(to);
  StartLeg(to, t);
}
