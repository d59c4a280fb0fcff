#pragma once
// Internal: the one Bullet world behind Physics, Rigidbody and Collider. It keeps the colliders
// and bodies that are in the world, builds their Bullet objects, keeps Bullet and the transforms
// in step around each fixed step, and feeds the contact tracker.
//
// Structural changes (a collider or body entering, a resize, a trigger or kinematic switch) are
// applied at the next Sync, before the step; leaving the world is applied at once, since the
// component may be freed before the next step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Crowd.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/RaycastHit.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
struct btCollisionAlgorithmCreateFunc;
class btCollisionObject;
class btCollisionShape;

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  // The most colliders and bodies with a Bullet object at once (the broadphase's 16-bit handles);
  // past it, new ones stay out of the world and one error is logged.
  static constexpr int kMaxObjects = 32766;

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  void MarkDirty(Collider* c);
  void MarkDirty(Rigidbody* b);
  // `c` is now some body's floor: its pairs with bodies check their floors from now on.
  void MarkFloor(Collider* c);
  // Every body and collider made, in the world or not (a pooled actor's, while it waits): the
  // world's lists get room for all of them when they are made, so a level that has made its
  // pools allocates nothing when actors come and go.
  void BodyMade();
  void BodyGone();
  void ColliderMade();
  void ColliderGone();

  // Applies structural changes and reads transforms, moves and forces into Bullet.
  void Sync();
  // Sync, one Bullet step of `dt`, write-back, contact scan and event dispatch.
  void Step(float dt);

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersCollide(int a, int b) const { return (masks_[a & 31] >> (b & 31)) & 1u; }

  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                       QueryTriggerInteraction triggers);
  int ContactPairCount() const { return tracker_.PairCount(); }
  // The crowd bodies of the last step, and the pairs of them that touched (never in the
  // contact pairs above).
  int CrowdMemberCount() const { return crowd_.MemberCount(); }
  int CrowdTouchingCount() const { return crowd_.TouchingCount(); }
  btDiscreteDynamicsWorld* bullet() { return world_.get(); }
  // The solid collider behind child `childIndex` of a body's shape (its only one when the shape
  // is not a compound).
  static Collider* ColliderOfBody(const Rigidbody* body, int childIndex);

 private:
  PhysicsWorld();
  ~PhysicsWorld();
  void OnReset();
  void PrimeBullet();
  void ApplyStructure();
  void ResolveCollider(Collider* c);
  // One shape for every collider of the same kind and size: a crowd of them reads one.
  std::shared_ptr<btCollisionShape> Shared(std::unique_ptr<btCollisionShape> made);
  // Whether the broadphase has a handle left for one more object (logs once when it has not).
  [[nodiscard]] bool HasRoom();
  void BuildOwnObject(Collider* c);
  void RemoveOwnObject(Collider* c);
  void BuildBody(Rigidbody* b);
  void AddBodyToBullet(Rigidbody* b);
  void RemoveBodyFromBullet(Rigidbody* b);
  void ReAdd(Rigidbody* b);
  void ReAdd(Collider* c);
  // Gives an object in the world new filter fields and the pairs they make with what it overlaps.
  void Refilter(btCollisionObject* object, int group, int mask);
  void Detach(Collider* c);
  void SyncAll(bool forStep);
  void SyncBody(Rigidbody* b, bool forStep);
  void SyncOwnObject(Collider* c);
  // A crowd body's state of this step, for the crowd's solve.
  void AddToCrowd(Rigidbody* b);
  void HoldAboveFloor(Rigidbody* b, bool beforeStep);
  float FloorTop(Collider* floor);
  static float FloorFriction(const Collider* floor);
  void WriteBack();
  void Scan();
  void ClearWorld();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBox_, boxCapsule_;

  std::vector<Collider*> colliders_;  // in the world
  std::vector<Collider*> owners_;     // colliders with an own Bullet object (static or trigger)
  std::vector<Rigidbody*> bodies_;    // in the world
  std::vector<Collider*> dirtyColliders_;
  std::vector<Rigidbody*> dirtyBodies_;
  std::vector<Collider*> resolving_;  // the dirty lists while they are worked through
  std::vector<Rigidbody*> building_;
  std::vector<Collider*> found_;  // scratch for AddBody and RemoveBody
  static constexpr size_t kShapesKept = 256;
  std::vector<std::shared_ptr<btCollisionShape>> shapes_;  // one of each kind and size made
  ContactTracker tracker_;
  Crowd crowd_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  uint32_t masks_[32];
  bool matrixDirty_ = false;
  bool structureDirty_ = false;
  bool stepping_ = false;
  bool full_ = false;
  float lastStep_ = 0.02f;
  Collider* floorSeen_ = nullptr;  // the floor whose top this sync read last, and that top
  float floorSeenTop_ = 0.0f;
  size_t bodiesMade_ = 0, collidersMade_ = 0;
};

}  // namespace engine
