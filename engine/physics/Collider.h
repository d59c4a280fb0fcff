#pragma once
// Base of the collider shapes. A collider is in the physics world while it is enabled and its
// object is active; leaving the world ends its contacts (the exits are raised after the next
// step).
//
// A collider belongs to the nearest Rigidbody on its object or an ancestor (attachedRigidbody),
// looked up when the collider or the body enters the world. Solid colliders of one body move
// with it as one shape (a compound when there are several or they sit on child objects); such
// children's poses relative to the body are taken when the body's shape is built (when a
// collider is added, removed, resized or switched between trigger and solid), not every step.
// A collider without a body is static: it follows its transform, read every step.
// Sizes are local and scaled by the object's lossy scale; a rotated parent with a non-uniform
// scale is not supported (the shape stays a box, sphere or capsule).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsActor.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // Takes effect at the next step; a pair that switches kind ends as one kind and starts as the
  // other.
  void SetIsTrigger(bool value);
  // The shape's center in the object's local space.
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 value);

  // The body this collider moves with, or null: the nearest Rigidbody on this object or an
  // ancestor (as resolved by the world while the collider is in it).
  Rigidbody* attachedRigidbody() const;
  // The world-space box around the shape, from the current transform.
  virtual Bounds bounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();
  // A new Bullet shape for this collider at world scale `scale` (the object's lossy scale),
  // centred on its own origin (center is applied by the caller).
  virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const = 0;
  // Subclasses call this when their size changes.
  void ShapeChanged();
  // The shape's center in world space.
  Vector3 WorldCenter() const;

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  friend class Rigidbody;

  bool isTrigger_ = false;
  Vector3 center_{0.0f};

  // Kept by PhysicsWorld.
  Rigidbody* attached_ = nullptr;
  std::shared_ptr<btCollisionShape> shape_;    // at builtScale_; colliders alike share one
  std::unique_ptr<btCollisionObject> object_;  // own Bullet object when static or a trigger
  PhysicsActor actor_;
  Vector3 builtScale_{0.0f};
  Vector3 poseP_{0.0f};  // the transform pose the own object was last placed at
  Quaternion poseQ_{1, 0, 0, 0};
  int registryIndex_ = -1;  // in PhysicsWorld's collider list; -1: out of the world
  int ownIndex_ = -1;       // in PhysicsWorld's list of own objects
  int compoundIndex_ = -1;  // child index in the attached body's shape
  bool inBullet_ = false;   // own object added to the Bullet world
  bool dirty_ = false;
  bool builtTrigger_ = false;  // the kind its contacts were found as
  bool isFloor_ = false;       // some body's floor, once set (Rigidbody::SetFloor)
  int pairCount_ = 0;          // touching pairs the contact tracker holds for it
};

}  // namespace engine
