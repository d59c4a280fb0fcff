/*
 * Ties a collider to the physics world, which counts it from construction to destruction and lists
 * it from OnEnable to OnDisable; a changed setting is only stored and marked dirty here.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() { PhysicsWorld::Get().ColliderMade(); }

Collider::~Collider() {
  // Normally OnDisable took it out already; not when the process ends with objects alive.
  if (registryIndex_ >= 0) PhysicsWorld::Get().RemoveCollider(this);
  PhysicsWorld::Get().ColliderGone();
}

void Collider::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::SetCenter(Vector3 value) {
  if (center_ == value) return;
  center_ = value;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // The cached body is used only while the collider is listed and clean; otherwise the hierarchy
  // is searched, and without a game object the result is null.
  if (registryIndex_ >= 0 && !dirty_) return attached_;
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }

void Collider::ShapeChanged() {
  // Outside the world registryIndex_ is -1, so the setters just store their value.
  if (registryIndex_ >= 0) PhysicsWorld::Get().MarkDirty(this);
}

Vector3 Collider::WorldCenter() const { return transform()->TransformPoint(center_); }

}  // namespace engine
