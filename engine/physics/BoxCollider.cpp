/*
 * Derives a box's world-space bounds and its Bullet shape from the same scaled size.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::SetSize(Vector3 value) {
  value = glm::abs(value);
  if (size_ == value) return;
  size_ = value;
  ShapeChanged();
}

Bounds BoxCollider::bounds() const {
  const Transform* t = transform();
  Vector3 half = glm::abs(size_ * t->lossyScale()) * 0.5f;
  glm::mat3 r = glm::mat3_cast(t->rotation());
  Bounds b;
  b.center = WorldCenter();
  // Each turned local axis adds its reach along the world axes: a box of size 2 turned 45 degrees
  // about Y reaches about 1.41 on x and z, 1 on y.
  for (int axis = 0; axis < 3; ++axis) b.extents += glm::abs(r[axis]) * half[axis];
  return b;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
  // The floor keeps a flat or zero-scaled box from reaching Bullet with a zero half-extent.
  Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(1e-4f));
  return std::make_unique<btBoxShape>(ToBt(half));
}

}  // namespace engine
