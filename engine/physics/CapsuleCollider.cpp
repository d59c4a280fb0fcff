/*
 * Turns a capsule's radius, full height and axis into world-space bounds and a Bullet shape. Both
 * results start from Scaled, so they follow the same scaling rules, and the setters report a
 * change only when the stored value differs.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cassert>

#include "engine/core/Transform.h"

namespace engine {
namespace {
// Radius and full height at world scale for a capsule along `axis`.
void Scaled(float radius, float height, int axis, Vector3 scale, float& r, float& h) {
  scale = glm::abs(scale);
  // The modulo picks the two axes across the capsule. Radius 0.5, height 2, axis 1 and scale (2,
  // 1, 1) give r = 1 and h = 2, a sphere.
  r = radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  h = std::max(height * scale[axis], 2.0f * r);
}
}  // namespace

void CapsuleCollider::SetRadius(float value) {
  assert(value >= 0.0f && "CapsuleCollider radius below zero");
  // Reached with a negative value only where asserts are compiled out; it then becomes 0.
  value = std::max(value, 0.0f);
  if (radius_ == value) return;
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  assert(value >= 0.0f && "CapsuleCollider height below zero");
  value = std::max(value, 0.0f);
  if (height_ == value) return;
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  assert(axis >= 0 && axis <= 2 && "CapsuleCollider direction is 0 (X), 1 (Y) or 2 (Z)");
  if (axis < 0 || axis > 2) return;
  if (direction_ == axis) return;
  direction_ = axis;
  ShapeChanged();
}

Bounds CapsuleCollider::bounds() const {
  const Transform* t = transform();
  float r, h;
  Scaled(radius_, height_, direction_, t->lossyScale(), r, h);
  Vector3 localAxis(0.0f);
  localAxis[direction_] = 1.0f;
  Vector3 axis = t->rotation() * localAxis;
  Bounds b;
  b.center = WorldCenter();
  // Projects half the core segment onto each world axis and adds the radius all round. Scaled
  // keeps h at 2r or more, so the factor cannot go negative.
  b.extents = glm::abs(axis) * (h * 0.5f - r) + Vector3(r);
  return b;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
  float r, h;
  Scaled(radius_, height_, direction_, scale, r, h);
  r = std::max(r, 1e-4f);
  // Bullet takes the length between the cap centres, not the full height: r = 0.5 and h = 2 give
  // 1. Raising r to its floor can push the difference below zero, hence the max.
  float cylinder = std::max(h - 2.0f * r, 0.0f);
  switch (direction_) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

}  // namespace engine
