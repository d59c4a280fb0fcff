#pragma once
// A sphere collider around `center`; the radius scales with the largest axis of the object's
// scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float value);

  Bounds bounds() const override;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
