#pragma once
// A body moved by the physics world. It is in the world while its object is active; its shape is
// made of the solid colliders attached to it (see Collider.h). Dynamic bodies write their pose
// to the transform after every step; setting the transform teleports the body (read at the next
// step). Kinematic bodies follow their transform (or MovePosition / MoveRotation) and push
// dynamic bodies, but are not pushed themselves.
//
// Changes made by game code (velocity, forces, moves) take effect at the next fixed step; reads
// give the state after the last step plus what was set since. Deactivating the object clears the
// velocities and pending forces.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/RigidbodyConstraints.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace engine {

class Collider;

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  Vector3 velocity() const;  // units per second, world space
  void SetVelocity(Vector3 value);
  Vector3 angularVelocity() const;  // radians per second, world space
  void SetAngularVelocity(Vector3 value);

  float mass() const { return mass_; }
  void SetMass(float kilograms);  // must be > 0
  // Linear drag per second: each step the velocity is divided by (1 + drag * fixedDeltaTime).
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);

  bool isKinematic() const { return isKinematic_; }
  // Takes effect at the next step. A kinematic body keeps no velocity of its own.
  void SetIsKinematic(bool value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints value);
  bool freezeRotation() const;
  void SetFreezeRotation(bool value);  // all three rotation axes

  // Sweeps the body's motion each step so that a fast body stops at a solid collider instead of
  // passing through it between two steps (triggers are not swept). Off by default; costs a
  // shape cast per step while the body moves fast.
  bool continuousCollision() const { return continuous_; }
  void SetContinuousCollision(bool value);

  // A floor the body walks on without touching it: the world keeps the body's lowest point from
  // going below the floor's top (a level plane at the top of the floor's bounds), lets gravity
  // pull it only while it is above that plane, and finds, keeps and solves no contact between
  // the two. For a body moving over flat ground, where a contact would only hold it up; it meets
  // every other collider as before. A body that comes down on the plane stops falling there (no
  // bounce), losing the speed along it that a contact's friction takes from such an impact, and,
  // resting on it, slides with the friction a resting contact would give. nullptr:
  // the floor is an ordinary collider to it again. Takes effect at the next step; a kinematic
  // body, and one without solid colliders, is left alone.
  Collider* floor() const { return floor_.get(); }
  void SetFloor(Collider* floor);

  // A member of the crowd: two crowd bodies make no pair with each other and report no contact
  // to each other; the world keeps them apart itself, for less than Bullet's contacts cost, as
  // Bullet's solver would an upright capsule against another (see Crowd.h): horizontal circles of
  // their radii that stop each other's approach without a bounce, push their overlaps apart and
  // rub with their contacts' friction. Every other pair of a crowd body is an ordinary contact.
  // For many bodies walking on a level floor, kept upright (rotation frozen), each shaped by one
  // capsule along its Y axis or one sphere on its own object; another shape, and a kinematic
  // body or one without solid colliders, stays out of the crowd while it is so. Takes effect at
  // the next step.
  bool crowd() const { return crowd_; }
  void SetCrowd(bool value);

  // The body's pose: of its object's origin, as the world last placed it or the transform was
  // set since.
  Vector3 position() const;
  Quaternion rotation() const;
  // Moves the body at the next step: a kinematic body sweeps there (pushing what it meets), a
  // dynamic one is placed there keeping its velocity. The transform follows at that step.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  // See ForceMode.h. Ignored by kinematic bodies.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  // A sleeping body is not simulated until something touches it or game code moves it.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  void MarkDirty();
  void ApplyDamping(float fixedDeltaTime);
  void ApplyFactors();
  void ApplyGravity(Vector3 gravity);
  void ApplyContinuous();
  // The shape's frame relative to the object's, and back.
  bool HasOffset() const;
  // Whether the built body takes part in the crowd.
  bool InCrowd() const { return crowd_ && crowdRadius_ > 0.0f && !isKinematic_; }
  bool RotationFrozen() const {
    return (constraints_ & RigidbodyConstraints::FreezeRotation) ==
           RigidbodyConstraints::FreezeRotation;
  }

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool continuous_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Ref<Collider> floor_;
  int floorId_ = 0;  // the floor's InstanceId; 0: none
  bool crowd_ = false;

  // Kept by PhysicsWorld.
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> empty_;
  std::vector<Collider*> colliders_;  // attached colliders in the world, solid and trigger
  std::vector<Collider*> solids_;     // child order of the built shape
  PhysicsActor actor_;
  Vector3 offsetP_{0.0f};  // the shape's frame in the object's frame
  Quaternion offsetQ_{1, 0, 0, 0};
  Vector3 builtScale_{0.0f};
  Vector3 writtenP_{0.0f};  // the transform pose the world last wrote or read
  Quaternion writtenQ_{1, 0, 0, 0};
  Vector3 movePosition_{0.0f};
  Quaternion moveRotation_{1, 0, 0, 0};
  Vector3 pendingForce_{0.0f};     // newtons for the next step
  Vector3 pendingImpulse_{0.0f};   // newton-seconds for the next step
  Vector3 preStepVelocity_{0.0f};  // velocity going into the last step, for contact reports
  float dampingStep_ = -1.0f;      // the step length the damping was converted for
  float floorTop_ = 0.0f;          // the floor's height at this step's sync
  // The built shape as a crowd member sees it (radius 0: a shape the crowd cannot take).
  float crowdRadius_ = 0.0f, crowdHalfHeight_ = 0.0f, crowdReach_ = 0.0f;
  bool onFloor_ = false;    // resting on the floor's plane: gravity off
  int registryIndex_ = -1;  // in PhysicsWorld's body list; -1: out of the world
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  bool inBullet_ = false;
  bool everBuilt_ = false;
  bool dirty_ = false;
};

}  // namespace engine
