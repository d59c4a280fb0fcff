#pragma once
// A box collider: `size` along the object's local axes, around `center`.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vector3 size() const { return size_; }
  void SetSize(Vector3 value);

  Bounds bounds() const override;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

 private:
  Vector3 size_{1.0f};
};

}  // namespace engine
