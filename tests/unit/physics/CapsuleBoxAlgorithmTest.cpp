// The capsule-box contacts against Bullet's general convex test (GJK with EPA) on random poses.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/CapsuleBoxAlgorithm.h"

namespace {

struct Contact {
  bool found = false;
  float distance = 0;  // signed; negative when penetrating
  btVector3 normal;    // from the box towards the capsule
  int points = 0;
};

// Keeps every point the algorithm reports, far ones included, without a manifold's merging.
struct RecordingResult : btManifoldResult {
  RecordingResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, float reach)
      : btManifoldResult(a, b) {
    m_closestPointDistanceThreshold = reach;
  }
  void addContactPoint(const btVector3& normal, const btVector3&, btScalar depth) override {
    if (!best.found || depth < best.distance) {
      best.found = true;
      best.distance = depth;
      best.normal = normal;
    }
    ++best.points;
  }
  Contact best;
};

// `reach`: how far beyond the manifold's own threshold points are still reported.
Contact Analytic(const btCapsuleShape& capsule, const btTransform& capsulePose,
                 const btBoxShape& box, const btTransform& boxPose, bool swapped,
                 float reach = 0.0f) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btCollisionObject capsuleObj, boxObj;
  capsuleObj.setCollisionShape(const_cast<btCapsuleShape*>(&capsule));
  capsuleObj.setWorldTransform(capsulePose);
  boxObj.setCollisionShape(const_cast<btBoxShape*>(&box));
  boxObj.setWorldTransform(boxPose);
  btCollisionObjectWrapper cw(nullptr, &capsule, &capsuleObj, capsulePose, -1, -1);
  btCollisionObjectWrapper bw(nullptr, &box, &boxObj, boxPose, -1, -1);
  const btCollisionObjectWrapper* w0 = swapped ? &bw : &cw;
  const btCollisionObjectWrapper* w1 = swapped ? &cw : &bw;
  btCollisionAlgorithmConstructionInfo ci(&dispatcher, 1);
  engine::CapsuleBoxAlgorithm algorithm(nullptr, ci, w0, w1, swapped);
  btManifoldArray manifolds;
  algorithm.getAllContactManifolds(manifolds);
  EXPECT_EQ(manifolds.size(), 1);
  // The manifold's first body is the capsule either way, so normals point at the capsule.
  EXPECT_EQ(manifolds[0]->getBody0(), &capsuleObj);
  RecordingResult result(w0, w1, reach);
  btDispatcherInfo info;
  algorithm.processCollision(w0, w1, info, &result);
  return result.best;
}

Contact Reference(const btCapsuleShape& capsule, const btTransform& capsulePose,
                  const btBoxShape& box, const btTransform& boxPose) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(&capsule, &box, &simplex, &epa);
  btDiscreteCollisionDetectorInterface::ClosestPointInput in;
  in.m_transformA = capsulePose;
  in.m_transformB = boxPose;
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  Contact c;
  c.found = out.m_hasResult;
  c.distance = out.m_distance;
  c.normal = out.m_normalOnBInWorld;
  return c;
}

btQuaternion RandomRotation(std::mt19937& rng) {
  std::normal_distribution<float> g(0.0f, 1.0f);
  btQuaternion q(g(rng), g(rng), g(rng), g(rng));
  return q.normalized();
}

}  // namespace

TEST(CapsuleBoxAlgorithm, MatchesTheGeneralConvexTestOnRandomPoses) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  int separated = 0, shallow = 0;
  for (int i = 0; i < 3000; ++i) {
    btBoxShape box(btVector3(0.2f + 2.8f * u(rng), 0.2f + 2.8f * u(rng), 0.2f + 2.8f * u(rng)));
    btTransform boxPose(RandomRotation(rng), btVector3(u(rng), u(rng), u(rng)) * 4.0f);
    float radius = 0.1f + 0.9f * u(rng);
    float cylinder = 4.0f * u(rng);
    int axis = i % 3;
    std::unique_ptr<btCapsuleShape> capsule;
    if (axis == 0)
      capsule = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    else if (axis == 1)
      capsule = std::make_unique<btCapsuleShape>(radius, cylinder);
    else
      capsule = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    btVector3 offset(u(rng) * 2 - 1, u(rng) * 2 - 1, u(rng) * 2 - 1);
    btTransform capsulePose(
        RandomRotation(rng),
        boxPose.getOrigin() + offset * (box.getHalfExtentsWithMargin().length() + 2.0f));

    Contact ref = Reference(*capsule, capsulePose, box, boxPose);
    if (!ref.found || ref.distance > 1.5f) continue;
    Contact got = Analytic(*capsule, capsulePose, box, boxPose, i % 2 == 1, 2.0f);
    ASSERT_TRUE(got.found) << "case " << i << " reference distance " << ref.distance;
    // Bullet's box is rounded by its 0.04 margin at edges and corners, so near those the
    // exact box is nearer by up to 0.04 * (sqrt(3) - 1); it is never farther.
    if (ref.distance > 0.0f) {
      ++separated;
      EXPECT_LE(got.distance, ref.distance + 2e-3f) << "case " << i;
      EXPECT_GE(got.distance, ref.distance - 0.03f) << "case " << i;
      if (ref.distance > 0.05f) {
        EXPECT_GT(got.normal.dot(ref.normal), 0.99f) << "case " << i;
      }
    } else {
      ++shallow;
      // EPA's depth is approximate; the separating-axis depth is exact.
      EXPECT_NEAR(got.distance, ref.distance, 0.03f) << "case " << i;
    }
  }
  EXPECT_GT(separated, 300);
  EXPECT_GT(shallow, 300);
}

TEST(CapsuleBoxAlgorithm, CapsuleLyingOnAFaceRestsOnBothEnds) {
  btBoxShape box(btVector3(5, 0.5f, 5));
  btTransform boxPose(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
  btCapsuleShapeX capsule(0.4f, 1.2f);
  btTransform capsulePose(btQuaternion::getIdentity(), btVector3(1, 0.39f, 0));
  Contact c = Analytic(capsule, capsulePose, box, boxPose, false);
  EXPECT_EQ(c.points, 2);
  EXPECT_NEAR(c.distance, -0.01f, 1e-4f);
  EXPECT_NEAR(c.normal.y(), 1.0f, 1e-5f);

  // Standing up, only its lower end touches.
  btCapsuleShape standing(0.4f, 1.2f);
  c = Analytic(standing, btTransform(btQuaternion::getIdentity(), btVector3(1, 0.99f, 0)), box,
               boxPose, true);
  EXPECT_EQ(c.points, 1);
  EXPECT_NEAR(c.distance, -0.01f, 1e-4f);
}

TEST(CapsuleBoxAlgorithm, CoreInsideTheBoxIsPushedOutThroughTheNearestFace) {
  btBoxShape box(btVector3(2, 1, 2));
  btCapsuleShape capsule(0.5f, 1.0f);  // core from y - 0.5 to y + 0.5
  // Core from y = -0.2 to 0.8 in a box up to y = 1: out through the top, the lower end and its
  // radius included, is 1 + 0.2 + 0.5; every other face is farther.
  Contact c = Analytic(capsule, btTransform(btQuaternion::getIdentity(), btVector3(0.3f, 0.3f, 0)),
                       box, btTransform::getIdentity(), false);
  ASSERT_TRUE(c.found);
  EXPECT_NEAR(c.distance, -1.7f, 1e-4f);
  EXPECT_NEAR(c.normal.y(), 1.0f, 1e-5f);
}
