#pragma once
// Internal: exact capsule-against-box contacts for Bullet's narrow phase, in place of its general
// convex test (GJK), which costs several times more. The horde's capsules stand on the ground
// box and lean on houses, so this is the pair the world tests most.
//
// While the capsule's core segment is outside the box, the closest points of segment and box are
// found exactly (the squared distance along the segment is a convex piecewise quadratic); the
// segment's ends add points of their own when they are near too, so a capsule lying on a face
// rests on two. When the core is inside the box, the shallowest of the separating axes
// (box faces, and segment x box edges) gives the push-out.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

class btPersistentManifold;

namespace engine {

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(btPersistentManifold* manifold,
                      const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                      bool swapped);
  ~CapsuleBoxAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                        btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;
  }
  void getAllContactManifolds(btManifoldArray& out) override;

  // body0 is the capsule unless `swapped`.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  btPersistentManifold* manifold_ = nullptr;
  bool ownManifold_ = false;
  bool swapped_ = false;
};

}  // namespace engine
