#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Math.h"

using engine::Quaternion;
using engine::Vector3;
namespace Math = engine::Math;

namespace {

// The ground turn stands in for LookRotation on the ground plane: the same quaternion (sign
// included, so that turns blend the same way) all round the circle, the axes and the backward
// half-turn where w and y swap roles included, and whatever its length and height.
TEST(MathRotation, GroundLookRotationIsLookRotationOnTheGround) {
  for (int i = 0; i < 3600; ++i) {
    const float angle = static_cast<float>(i) * 0.1f * Math::Deg2Rad;
    for (const float length : {1e-4f, 1.0f, 37.0f}) {
      const Vector3 heading(std::sin(angle) * length, 0.0f, std::cos(angle) * length);
      const Quaternion want = Math::LookRotation(heading);
      const Quaternion got = Math::GroundLookRotation(heading + Vector3(0, 5.0f, 0));
      ASSERT_NEAR(got.w, want.w, 2e-6f) << i * 0.1f << " deg, length " << length;
      ASSERT_NEAR(got.y, want.y, 2e-6f) << i * 0.1f << " deg, length " << length;
      ASSERT_EQ(got.x, 0.0f);
      ASSERT_EQ(got.z, 0.0f);
      const Vector3 forward = got * Vector3(0, 0, 1);
      ASSERT_NEAR(forward.x, std::sin(angle), 3e-6f);
      ASSERT_NEAR(forward.z, std::cos(angle), 3e-6f);
    }
  }
}

TEST(MathRotation, GroundLookRotationOfNoHeadingIsIdentity) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Vector3 v : {Vector3(0), Vector3(0, 3, 0), Vector3(5e-6f, 0, -5e-6f),
                          Vector3(nan, 0, 1), Vector3(inf, 0, 0), Vector3(1, 0, -inf)}) {
    const Quaternion q = Math::GroundLookRotation(v);
    EXPECT_EQ(q.w, 1.0f) << v.x << "," << v.y << "," << v.z;
    EXPECT_EQ(q.y, 0.0f);
  }
}

// A rotation handed on is normalised only when it needs it: one within float rounding of unit
// length is kept to the bit, one further off is made unit, and nothing is made of no rotation.
TEST(MathRotation, NormalizedKeepsUnitRotationsAndMendsTheOthers) {
  const Quaternion unit = glm::normalize(Quaternion(0.3f, 0.1f, -0.8f, 0.2f));
  struct Case {
    Quaternion q;
    bool kept;
  };
  for (const Case c : {Case{unit, true}, Case{unit * (1.0f + 4e-7f), true},
                       Case{unit * (1.0f - 4e-7f), true}, Case{unit * (1.0f + 2e-6f), false},
                       Case{unit * 0.5f, false}, Case{Quaternion(0, 0, 3, 0), false}}) {
    const Quaternion got = Math::Normalized(c.q);
    if (c.kept) {
      EXPECT_TRUE(got == c.q) << c.q.w;
    } else {
      EXPECT_NEAR(glm::dot(got, got), 1.0f, 3e-7f) << c.q.w;
      EXPECT_TRUE(got == glm::normalize(c.q)) << c.q.w;
    }
  }
  EXPECT_TRUE(Math::Normalized(Quaternion(0, 0, 0, 0)) == Math::Identity());
  EXPECT_TRUE(std::isnan(Math::Normalized(Quaternion(NAN, 0, 0, 0)).w));
}

}  // namespace
