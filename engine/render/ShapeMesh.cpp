/*
 * Builds the triangle lists the renderer draws, as unindexed positions with a matching normal for
 * each. Spheres and capsules come from one generator, RoundShape, which splits a sphere at its
 * equator; cylinders and cones come from Frustum, which joins two radii. Both, and the box, emit
 * their faces through Quad.
 */
#include "engine/render/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The corners must go round the outline, since the two triangles share the diagonal from a to c.
// Corners may coincide, as at a sphere's pole or a cone's tip; one triangle then has no area.
void Quad(ShapeMesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 na, Vector3 nb,
          Vector3 nc, Vector3 nd) {
  m.positions.insert(m.positions.end(), {a, b, c, a, c, d});
  m.normals.insert(m.normals.end(), {na, nb, nc, na, nc, nd});
}

// A sphere of `radius` split at the equator, the halves pushed apart by `halfGap` along Y.
ShapeMesh RoundShape(float radius, float halfGap, int rings, int segments) {
  rings = std::max(2, rings) & ~1;  // even, so a ring sits on the equator
  segments = std::max(3, segments);
  ShapeMesh m;
  // The equator ring can be asked for in either half, and the flag decides which way it is
  // shifted. With radius 1 and halfGap 1 it lies at y 1 or y -1, and the top pole at y 2.
  auto at = [&](int ring, int seg, bool upper) {
    const float theta = kPi * ring / rings;  // 0 at the top
    const float phi = 2.0f * kPi * seg / segments;
    Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    Vector3 p = n * radius + Vector3(0.0f, upper ? halfGap : -halfGap, 0.0f);
    return std::pair<Vector3, Vector3>(p, n);
  };
  for (int r = 0; r < rings; ++r) {
    // With 6 rings, bands 0 to 2 are the upper half and 3 to 5 the lower, so no band straddles the
    // gap.
    const bool upper = r < rings / 2;
    for (int s = 0; s < segments; ++s) {
      auto [a, na] = at(r, s, upper);
      auto [b, nb] = at(r + 1, s, upper);
      auto [c, nc] = at(r + 1, s + 1, upper);
      auto [d, nd] = at(r, s + 1, upper);
      Quad(m, a, b, c, d, na, nb, nc, nd);
    }
  }
  if (halfGap > 0.0f) {  // the cylinder between the caps
    for (int s = 0; s < segments; ++s) {
      auto [a, na] = at(rings / 2, s, true);
      auto [d, nd] = at(rings / 2, s + 1, true);
      auto [b, nb] = at(rings / 2, s, false);
      auto [c, nc] = at(rings / 2, s + 1, false);
      Quad(m, a, b, c, d, na, nb, nc, nd);
    }
  }
  return m;
}

// A round shape of height 1 along Y whose radius goes from `bottom` to `top`, with its caps.
ShapeMesh Frustum(float bottom, float top, int segments) {
  segments = std::max(3, segments);
  ShapeMesh m;
  // A cone with radii 0.5 and 0 gets slope 0.5: its side runs 0.5 inwards per 1 up, and (1, 0.5)
  // is perpendicular to that. A cylinder gets 0 and level normals.
  const float slope = bottom - top;  // the side's normal leans up by this over height 1
  for (int s = 0; s < segments; ++s) {
    const float p0 = 2.0f * kPi * s / segments, p1 = 2.0f * kPi * (s + 1) / segments;
    const Vector3 d0(std::cos(p0), 0.0f, std::sin(p0)), d1(std::cos(p1), 0.0f, std::sin(p1));
    const Vector3 n0 = glm::normalize(d0 + Vector3(0.0f, slope, 0.0f));
    const Vector3 n1 = glm::normalize(d1 + Vector3(0.0f, slope, 0.0f));
    const Vector3 up(0.0f, 0.5f, 0.0f);
    Quad(m, d0 * bottom - up, d0 * top + up, d1 * top + up, d1 * bottom - up, n0, n0, n1, n1);
    m.positions.insert(m.positions.end(), {-up, d0 * bottom - up, d1 * bottom - up});
    m.normals.insert(m.normals.end(), 3, Vector3(0.0f, -1.0f, 0.0f));
    // A cone's tip has no area to close, so only a positive top radius gets a cap.
    if (top > 0.0f) {
      m.positions.insert(m.positions.end(), {up, d1 * top + up, d0 * top + up});
      m.normals.insert(m.normals.end(), 3, Vector3(0.0f, 1.0f, 0.0f));
    }
  }
  return m;
}

}  // namespace

ShapeMesh ShapeMesh::Cylinder(int segments) { return Frustum(0.5f, 0.5f, segments); }

ShapeMesh ShapeMesh::Cone(int segments) { return Frustum(0.5f, 0.0f, segments); }

ShapeMesh ShapeMesh::Box() {
  ShapeMesh m;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vector3 n(0.0f);
      n[axis] = sign;
      Vector3 u(0.0f), v(0.0f);
      // The other two axes in cyclic order span the face: for axis 0 these are Y and Z.
      // Half-lengths of 0.5 around a centre 0.5 out give a cube of side 1.
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      Vector3 c = n * 0.5f;
      Quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n, n, n, n);
    }
  }
  return m;
}

ShapeMesh ShapeMesh::Sphere(int rings, int segments) {
  return RoundShape(1.0f, 0.0f, rings, segments);
}

ShapeMesh ShapeMesh::Capsule(float radius, float height, int rings, int segments) {
  radius = std::max(0.0f, radius);
  // Height 4 with radius 1 leaves a half gap of 1. A height below the diameter gives 0, so the
  // result is a plain sphere of that radius.
  const float halfGap = std::max(0.0f, height * 0.5f - radius);
  return RoundShape(radius, halfGap, rings, segments);
}

}  // namespace engine
