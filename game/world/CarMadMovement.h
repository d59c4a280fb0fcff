#pragma once
// A police car's drive: an endless loop through the police spawn points in list order at speed
// 20, starting at a random one of them.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/world/PatrolGenernal.h"

namespace engine {
class Transform;
}

class CarMadMovement : public PatrolGenernal {
 public:
  std::vector<engine::Ref<engine::Transform>> mapPointList;
  int32_t firstPointIndex = 0;  // the point the car drives to next
  float speed = 0.0f;

  // Places the car at a random point of the list and drives on from there. A list of fewer than
  // two points leaves the car parked there (nothing to drive between).
  void SetUpPatrolMadCar(const std::vector<engine::Ref<engine::Transform>>& points);
  void StartMoving(int startIndex);
  void MoveToNextPoint() override;

 private:
  [[nodiscard]] bool PointAt(int i, engine::Vector3& out) const;
};
