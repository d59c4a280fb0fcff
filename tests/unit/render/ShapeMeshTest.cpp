#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ShapeMesh.h"

using engine::ShapeMesh;
using engine::Vector3;

namespace {

void ExpectExtent(const ShapeMesh& m, Vector3 half) {
  ASSERT_FALSE(m.positions.empty());
  ASSERT_EQ(m.positions.size() % 3, 0u);
  ASSERT_EQ(m.positions.size(), m.normals.size());
  Vector3 lo(1e9f), hi(-1e9f);
  for (const Vector3& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(hi[i], half[i], 1e-4f) << i;
    EXPECT_NEAR(lo[i], -half[i], 1e-4f) << i;
  }
  for (const Vector3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

}  // namespace

TEST(ShapeMesh, ShapesHaveTheirColliderExtents) {
  ExpectExtent(ShapeMesh::Box(), Vector3(0.5f));
  // Segments divisible by 4 put vertices on the X and Z extremes.
  ExpectExtent(ShapeMesh::Sphere(8, 12), Vector3(1.0f));
  ExpectExtent(ShapeMesh::Capsule(0.5f, 3.0f, 6, 12), Vector3(0.5f, 1.5f, 0.5f));
}

TEST(ShapeMesh, ACapsuleShorterThanItsDiameterIsASphere) {
  ExpectExtent(ShapeMesh::Capsule(1.0f, 0.5f, 6, 12), Vector3(1.0f));
  ExpectExtent(ShapeMesh::Capsule(-1.0f, 2.0f, 6, 12),
               Vector3(0.0f, 1.0f, 0.0f));  // a bad radius: a line
}

TEST(ShapeMesh, CylinderAndConeAreUnitSizedWithOutwardNormals) {
  // Diameter 1 and height 1; 16 segments put vertices on the X and Z extremes.
  ExpectExtent(ShapeMesh::Cylinder(16), Vector3(0.5f));
  ExpectExtent(ShapeMesh::Cone(16), Vector3(0.5f));
  for (const ShapeMesh& m : {ShapeMesh::Cylinder(16), ShapeMesh::Cone(16)}) {
    // Both are convex around the origin: an outward normal points away from it.
    for (size_t i = 0; i < m.positions.size(); ++i)
      EXPECT_GT(glm::dot(m.normals[i], m.positions[i]), 0.0f) << i;
  }
  const ShapeMesh cone = ShapeMesh::Cone(16);
  float top = -1.0f;
  for (const Vector3& p : cone.positions)
    if (p.y > 0.49f) top = std::max(top, glm::length(Vector3(p.x, 0.0f, p.z)));
  EXPECT_NEAR(top, 0.0f, 1e-5f) << "the cone ends in a point";
}
