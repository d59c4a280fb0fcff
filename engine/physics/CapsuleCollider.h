#pragma once
// A capsule collider: a cylinder with hemispherical ends, `height` long in all (ends included)
// along the local axis `direction` (0 = X, 1 = Y, 2 = Z), around `center`. A height below twice
// the radius gives a sphere. The radius scales with the larger of the two other axes' scale.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float value);
  float height() const { return height_; }
  void SetHeight(float value);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  Bounds bounds() const override;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
