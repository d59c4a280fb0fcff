#include "engine/physics/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/Math.h"

namespace engine {
namespace {

// The allocator hands out blocks sized for Bullet's own algorithms.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btSphereBoxCollisionAlgorithm),
              "CapsuleBoxAlgorithm must fit the dispatcher's algorithm pool");

// Squared distance from p to the box [-h, h].
btScalar BoxDistance2(const btVector3& p, const btVector3& h) {
  btScalar d2 = 0;
  for (int i = 0; i < 3; ++i) {
    btScalar excess = std::fabs(p[i]) - h[i];
    if (excess > 0) d2 += excess * excess;
  }
  return d2;
}

// The parameter in [0, 1] of the point of segment a + t d nearest to the box [-h, h], and its
// squared distance. The squared distance is convex and quadratic between the parameters where
// a coordinate crosses a face plane; each piece's minimum is clamped into the piece.
btScalar ClosestOnSegment(const btVector3& a, const btVector3& d, const btVector3& h,
                          btScalar& best) {
  btScalar cuts[8];
  int n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) continue;
    for (btScalar side : {-h[i], h[i]}) {
      btScalar t = (side - a[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i)  // at most eight: insertion sort
    for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  best = 0;
  btScalar bestD2 = BoxDistance2(a, h);
  for (int k = 0; k + 1 < n; ++k) {
    btScalar t0 = cuts[k], t1 = cuts[k + 1];
    if (t1 - t0 < 1e-9f) continue;
    btVector3 mid = a + d * (0.5f * (t0 + t1));
    // On this piece f(t) = sum over outside axes of (a_i + t d_i - s_i h_i)^2.
    btScalar num = 0, den = 0;
    for (int i = 0; i < 3; ++i) {
      btScalar s = mid[i] > h[i] ? 1.0f : (mid[i] < -h[i] ? -1.0f : 0.0f);
      if (s == 0) continue;
      num += (a[i] - s * h[i]) * d[i];
      den += d[i] * d[i];
    }
    btScalar t = den > 0 ? std::clamp(-num / den, t0, t1) : 0.5f * (t0 + t1);
    btScalar d2 = BoxDistance2(a + d * t, h);
    if (d2 < bestD2) {
      bestD2 = d2;
      best = t;
    }
  }
  btScalar d2 = BoxDistance2(a + d, h);
  if (d2 < bestD2) {
    bestD2 = d2;
    best = 1;
  }
  return bestD2;
}

// The point of the box [-h, h] nearest to p (p outside).
btVector3 ClampToBox(const btVector3& p, const btVector3& h) {
  return btVector3(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                   std::clamp(p.z(), -h.z(), h.z()));
}

}  // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(btPersistentManifold* manifold,
                                         const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(manifold), swapped_(swapped) {
  const btCollisionObjectWrapper* capsule = swapped ? body1 : body0;
  const btCollisionObjectWrapper* box = swapped ? body0 : body1;
  if (!manifold_ &&
      m_dispatcher->needsCollision(capsule->getCollisionObject(), box->getCollisionObject())) {
    manifold_ =
        m_dispatcher->getNewManifold(capsule->getCollisionObject(), box->getCollisionObject());
    ownManifold_ = true;
  }
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& out) {
  if (manifold_ && ownManifold_) out.push_back(manifold_);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
  if (!manifold_) return;
  const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
  const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
  const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
  result->setPersistentManifold(manifold_);

  const btTransform& boxPose = boxWrap->getWorldTransform();
  const btTransform& capsulePose = capsuleWrap->getWorldTransform();
  const btTransform toBox = boxPose.inverseTimes(capsulePose);
  const int up = capsule->getUpAxis();
  btVector3 half(0, 0, 0);
  half[up] = capsule->getHalfHeight();
  const btVector3 a = toBox * (-half), b = toBox * half, d = b - a;
  const btVector3 h = box->getHalfExtentsWithMargin();
  const btScalar r = capsule->getRadius();
  const btScalar reach =
      manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
  const btMatrix3x3& toWorld = boxPose.getBasis();

  // Normal (box towards capsule), point on the box and signed distance, all in box space.
  auto add = [&](const btVector3& normal, const btVector3& onBox, btScalar distance) {
    result->addContactPoint(toWorld * normal, boxPose * onBox, distance);
  };

  btScalar t;
  const btScalar d2 = ClosestOnSegment(a, d, h, t);
  if (d2 > 1e-12f) {
    const btScalar distance = std::sqrt(d2) - r;
    if (distance < reach) {
      btVector3 p = a + d * t;
      btVector3 q = ClampToBox(p, h);
      add((p - q) / std::sqrt(d2), q, distance);
      // The ends, when they are within reach as well and not the point just added.
      for (btScalar end : {0.0f, 1.0f}) {
        if (std::fabs(end - t) * d.length() < 1e-3f) continue;
        btVector3 e = end == 0 ? a : b;
        btScalar e2 = BoxDistance2(e, h);
        if (e2 <= 1e-12f) continue;
        btScalar ed = std::sqrt(e2) - r;
        if (ed < reach) {
          btVector3 eq = ClampToBox(e, h);
          add((e - eq) / std::sqrt(e2), eq, ed);
        }
      }
    }
  } else {
    // The core is inside: push out along the axis that needs the least travel.
    btVector3 axes[6];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
      btVector3 e(0, 0, 0);
      e[i] = 1;
      axes[count++] = e;
      btVector3 c = d.cross(e);
      if (c.length2() > 1e-10f) axes[count++] = c.normalized();
    }
    btScalar bestDepth = BT_LARGE_FLOAT;
    btVector3 bestNormal(0, 1, 0);
    for (int k = 0; k < count; ++k) {
      const btVector3& n = axes[k];
      btScalar extent =
          h.x() * std::fabs(n.x()) + h.y() * std::fabs(n.y()) + h.z() * std::fabs(n.z());
      btScalar pa = a.dot(n), pb = b.dot(n);
      btScalar alongN = extent - std::min(pa, pb) + r;    // travel along +n
      btScalar againstN = std::max(pa, pb) + extent + r;  // travel along -n
      if (alongN < bestDepth) {
        bestDepth = alongN;
        bestNormal = n;
      }
      if (againstN < bestDepth) {
        bestDepth = againstN;
        bestNormal = -n;
      }
    }
    btScalar pa = a.dot(bestNormal), pb = b.dot(bestNormal);
    btVector3 deepest = std::fabs(pa - pb) < 1e-4f ? (a + b) * 0.5f : (pa < pb ? a : b);
    btVector3 onCapsule = deepest - bestNormal * r;
    add(bestNormal, onCapsule + bestNormal * bestDepth, -bestDepth);
  }
  if (ownManifold_ && manifold_->getNumContacts()) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  return new (mem) CapsuleBoxAlgorithm(nullptr, ci, body0, body1, m_swapped);
}

}  // namespace engine
