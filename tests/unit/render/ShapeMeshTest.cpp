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
