/*
 * Drives one Bullet rigid body on behalf of a game component. Velocity, drag, gravity, axis locks
 * and sleep are written straight to that body, while a new mass or kinematic state is stored and
 * queued through MarkDirty for the world's next Sync. Forces, impulses and kinematic-style moves
 * only collect in pending fields here. Two states gate the methods: registryIndex_ is negative
 * while the component is outside the world, and inBullet_ guards the calls that wake the body or
 * put it to sleep.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
constexpr size_t kColliderRoom = 4;  // colliders a body has room for from the start
// Per-second drag as Bullet's damping (the fraction of velocity lost per second): dividing by
// (1 + drag * dt) each step of dt equals Bullet's (1 - damping)^dt.
float DampingFor(float drag, float dt) {
  // With drag 1 and a step of 0.02, 1.02^-50 is about 0.372, so the damping is about 0.628; Bullet
  // then scales velocity by 0.372^0.02 = 1/1.02 each step. A zero step would divide by zero, hence
  // the early return.
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}
// Gives 0 for a frozen axis and 1 for a free one, so multiplying a vector by the result strips its
// frozen parts.
btVector3 FreeAxes(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
  return btVector3(HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f,
                   HasAny(c, z) ? 0.0f : 1.0f);
}
}  // namespace

Rigidbody::Rigidbody() {
  // No motion state and no shape yet: code that reads the shape has to allow for null, as
  // ApplyContinuous does.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, nullptr, btVector3(0, 0, 0));
  body_ = std::make_unique<btRigidBody>(info);
  // Gravity is set per body (useGravity); no gyroscopic term, which the game never needs and
  // which costs every step.
  body_->setFlags((body_->getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                  ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  body_->setUserPointer(&actor_);
  // Room for the few colliders an actor has, made with the body (a pool's, at the level's
  // start) rather than when it first enters the world in the middle of play.
  colliders_.reserve(kColliderRoom);
  solids_.reserve(kColliderRoom);
  PhysicsWorld::Get().BodyMade();
}

Rigidbody::~Rigidbody() {
  // Normally OnDisable took it out already; not when the process ends with objects alive.
  if (registryIndex_ >= 0) PhysicsWorld::Get().RemoveBody(this);
  PhysicsWorld::Get().BodyGone();
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() {
  PhysicsWorld::Get().RemoveBody(this);
  // The Bullet body outlives the disable, so speed, forces and queued moves are cleared here;
  // otherwise a pooled actor would come back with those of its last use.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  pendingForce_ = pendingImpulse_ = Vector3(0.0f);
  hasMovePosition_ = hasMoveRotation_ = false;
}

// Does nothing outside the world; the setters have stored their new value before they call this.
void Rigidbody::MarkDirty() {
  if (registryIndex_ >= 0) PhysicsWorld::Get().MarkDirty(this);
}

Vector3 Rigidbody::velocity() const { return FromBt(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 value) {
  // Frozen axes keep no velocity, as Bullet applies its factors to forces only.
  body_->setLinearVelocity(ToBt(value) * body_->getLinearFactor());
  // Setting zero leaves a sleeping body asleep.
  if (inBullet_ && value != Vector3(0.0f)) body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 value) {
  body_->setAngularVelocity(ToBt(value) * body_->getAngularFactor());
  if (inBullet_ && value != Vector3(0.0f)) body_->activate(true);
}

void Rigidbody::SetMass(float kilograms) {
  assert(kilograms > 0.0f &&
         "Rigidbody mass must be above zero; use isKinematic for a body "
         "that nothing pushes");
  // Written as a negated test so that NaN is caught too when asserts are compiled out.
  if (!(kilograms > 0.0f)) kilograms = 1e-7f;
  if (mass_ == kilograms) return;
  mass_ = kilograms;
  MarkDirty();
}

void Rigidbody::SetDrag(float value) {
  drag_ = std::max(value, 0.0f);
  // No real step equals -1, so this gets past the early return in ApplyDamping and forces the new
  // drag in.
  dampingStep_ = -1.0f;
  ApplyDamping(Time::fixedDeltaTime);
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag_ = std::max(value, 0.0f);
  dampingStep_ = -1.0f;
  ApplyDamping(Time::fixedDeltaTime);
}

// The damping value depends on the step length as well as the drag, so it is worked out again when
// either changes and skipped otherwise.
void Rigidbody::ApplyDamping(float dt) {
  if (dt == dampingStep_) return;
  dampingStep_ = dt;
  body_->setDamping(DampingFor(drag_, dt), DampingFor(angularDrag_, dt));
}

void Rigidbody::SetIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  // AddForce refuses kinematic bodies; what was queued before the switch is dropped to match.
  if (value) pendingForce_ = pendingImpulse_ = Vector3(0.0f);
  MarkDirty();
}

void Rigidbody::SetUseGravity(bool value) {
  if (useGravity_ == value) return;
  useGravity_ = value;
  ApplyGravity(PhysicsWorld::Get().gravity());
  // Bullet does not move a sleeping body, so without this one it would not react to the change.
  if (inBullet_) body_->activate(true);
}

void Rigidbody::ApplyGravity(Vector3 gravity) {
  // A body held on its floor gets no gravity, so whoever changes onFloor_ must call this again.
  body_->setGravity(useGravity_ && !onFloor_ ? ToBt(gravity) : btVector3(0, 0, 0));
}

void Rigidbody::SetFloor(Collider* floor) {
  floor_ = floor;
  const int id = floor ? floor->InstanceId() : 0;
  // Compared by id, not by pointer, since a new collider may be made at the address of a freed
  // one. No floor counts as id 0.
  if (floorId_ == id) return;
  floorId_ = id;
  if (floor) PhysicsWorld::Get().MarkFloor(floor);
  if (onFloor_) {
    // Cleared before ApplyGravity, which would otherwise still withhold gravity from a body that
    // has just lost or changed its floor.
    onFloor_ = false;
    ApplyGravity(PhysicsWorld::Get().gravity());
  }
  if (inBullet_) body_->activate(true);
}

void Rigidbody::SetCrowd(bool value) {
  if (crowd_ == value) return;
  crowd_ = value;
  if (inBullet_) body_->activate(true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints_ = value & RigidbodyConstraints::FreezeAll;
  ApplyFactors();
}

void Rigidbody::SetContinuousCollision(bool value) {
  if (continuous_ == value) return;
  continuous_ = value;
  ApplyContinuous();
}

void Rigidbody::ApplyContinuous() {
  const btCollisionShape* shape = body_->getCollisionShape();
  // A threshold of zero turns Bullet's continuous test off.
  if (!continuous_ || !shape || actor_.inert) {
    body_->setCcdMotionThreshold(0.0f);
    body_->setCcdSweptSphereRadius(0.0f);
    return;
  }
  // Swept as a sphere inside the shape; only when a step moves it farther than that sphere.
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 half = (hi - lo) * 0.5f;
  // Taken from the thinnest side: half sizes of 0.5, 1 and 0.25 give a radius of 0.225, so at a
  // step of 0.02 the sweep starts above 11.25 units per second. The result belongs to the current
  // shape and goes stale if that is replaced or resized.
  btScalar inner = 0.9f * std::min(half.x(), std::min(half.y(), half.z()));
  body_->setCcdSweptSphereRadius(inner);
  body_->setCcdMotionThreshold(inner);
}

bool Rigidbody::freezeRotation() const { return RotationFrozen(); }

void Rigidbody::SetFreezeRotation(bool value) {
  SetConstraints(value ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                       : (constraints_ & ~RigidbodyConstraints::FreezeRotation));
}

void Rigidbody::ApplyFactors() {
  using C = RigidbodyConstraints;
  btVector3 linear =
      FreeAxes(constraints_, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
  btVector3 angular =
      FreeAxes(constraints_, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
  body_->setLinearFactor(linear);
  body_->setAngularFactor(angular);
  // The factors only stop new pushes; a body already moving along an axis when it is frozen would
  // coast on without this.
  body_->setLinearVelocity(body_->getLinearVelocity() * linear);
  body_->setAngularVelocity(body_->getAngularVelocity() * angular);
}

bool Rigidbody::HasOffset() const {
  return offsetP_ != Vector3(0.0f) || offsetQ_ != Quaternion(1, 0, 0, 0);
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

// In the world the move waits for Sync and a later call replaces an earlier one; the transform,
// and so position(), is unchanged by the call itself. Outside the world it is set at once.
void Rigidbody::MovePosition(Vector3 position) {
  if (registryIndex_ < 0) {
    transform()->SetPosition(position);
    return;
  }
  movePosition_ = position;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  if (registryIndex_ < 0) {
    transform()->SetRotation(rotation);
    return;
  }
  moveRotation_ = Math::Normalized(rotation);
  hasMoveRotation_ = true;
}

// Calls add up until the pending sums are used or cleared. The mass-independent modes are
// multiplied by the mass at the time of the call: a VelocityChange of 3 on a mass of 2 queues an
// impulse of 6, which changes the speed by 3. A later SetMass does not rescale what is queued.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingForce_ += force * mass_;
      break;
    case ForceMode::Impulse:
      pendingImpulse_ += force;
      break;
    case ForceMode::VelocityChange:
      pendingImpulse_ += force * mass_;
      break;
  }
}

void Rigidbody::Sleep() {
  if (!inBullet_ || isKinematic_) return;
  // Zeroed first so that the body does not resume its old motion when woken.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (inBullet_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // A body without a place in Bullet reports false, even if it is at rest.
  return inBullet_ && body_->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
