/*
 * Describes a sphere by its radius and builds its Bullet shape and bounds, both scaled by the
 * largest scale axis so that it stays round.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cassert>

#include "engine/core/Transform.h"

namespace engine {
namespace {
// Absolute values keep mirrored scales positive: (1, -3, 2) gives 3.
float MaxAxis(Vector3 s) {
  s = glm::abs(s);
  return std::max(s.x, std::max(s.y, s.z));
}
}  // namespace

void SphereCollider::SetRadius(float value) {
  assert(value >= 0.0f && "SphereCollider radius below zero");
  value = std::max(value, 0.0f);
  if (radius_ == value) return;
  radius_ = value;
  ShapeChanged();
}

Bounds SphereCollider::bounds() const {
  Bounds b;
  b.center = WorldCenter();
  b.extents = Vector3(radius_ * MaxAxis(transform()->lossyScale()));
  return b;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
  // The floor keeps a zero radius or scale from making a degenerate shape.
  return std::make_unique<btSphereShape>(std::max(radius_ * MaxAxis(scale), 1e-4f));
}

}  // namespace engine
