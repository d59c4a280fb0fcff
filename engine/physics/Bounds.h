/*
 * Stores a center and half-extents and derives the corners on request. SetMinMax converts corners
 * back, and both Encapsulate forms go through it, so growing a box usually moves its center too.
 * Both tests count the boundary, so boxes that only touch do intersect.
 */
#pragma once
// An axis-aligned box in world space, as a center and half-extents.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};  // half of the size, never negative

  Bounds() = default;
  Bounds(Vector3 center_, Vector3 size) : center(center_), extents(glm::abs(size) * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 lo, Vector3 hi) {
    center = (lo + hi) * 0.5f;
    extents = glm::abs(hi - lo) * 0.5f;
  }
  bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    Vector3 d = glm::abs(center - o.center), e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  // A default box is a point at the origin, not an empty box: encapsulating (4, 0, 0) gives center
  // 2 and extent 2 on x.
  void Encapsulate(Vector3 p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& o) {
    SetMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
  }
};

}  // namespace engine
