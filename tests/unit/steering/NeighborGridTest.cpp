#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/steering/NeighborGrid.h"

using engine::NeighborGrid;
using engine::Vector3;

namespace {

// Indices come out in ascending order, ready to compare with a sorted grid result. The edge counts
// as inside. The lists must match exactly, so the grid has to judge a point on the edge just as
// this squared comparison does.
std::vector<int> BruteForce(const std::vector<Vector3>& points, Vector3 c, float r) {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const Vector3 d = points[i] - c;
    if (d.x * d.x + d.y * d.y + d.z * d.z <= r * r) out.push_back(i);
  }
  return out;
}

// Uniform points over a square, a dense cluster, duplicates and a few far outliers, so that both
// the cell cap and the clamping of outside cells are exercised.
std::vector<Vector3> MixedPoints(std::mt19937& rng) {
  std::uniform_real_distribution<float> wide(-50.0f, 50.0f), tight(10.0f, 12.0f),
      height(-2.0f, 2.0f);
  std::vector<Vector3> pts;
  for (int i = 0; i < 600; ++i) pts.emplace_back(wide(rng), height(rng), wide(rng));
  for (int i = 0; i < 200; ++i) pts.emplace_back(tight(rng), 0.0f, tight(rng));
  // Twenty positions now exist under two indices, and a query has to return both.
  for (int i = 0; i < 20; ++i) pts.push_back(pts[i]);
  // The outliers stretch the bounds to about 8000 by 5200. Cells of size 2 over all of that would
  // number over ten million.
  pts.emplace_back(5000.0f, 0.0f, -5000.0f);
  pts.emplace_back(-3000.0f, 10.0f, 200.0f);
  return pts;
}

// `cellSize` is what the test asks `Build` for; the answers must not depend on it.
struct GridCase {
  float radius;
  float cellSize;
};

class GridMatchesBruteForce : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridMatchesBruteForce, OnRandomPoints) {
  const GridCase c = GetParam();
  // The seed follows from the radius, so a failing case repeats with the same points: radius 0.5
  // gives 1239. The two cases with radius 2 share one cloud and differ only in cell size.
  std::mt19937 rng(1234u + static_cast<unsigned>(c.radius * 10));
  const std::vector<Vector3> pts = MixedPoints(rng);
  NeighborGrid grid;
  grid.Build(pts, c.cellSize);
  ASSERT_EQ(grid.size(), static_cast<int>(pts.size()));
  // 822 points allow at most 4 * 822 + 16 = 3304 cells, however far apart the points lie.
  EXPECT_LE(grid.columns() * grid.rows(), 4 * static_cast<int>(pts.size()) + 16);

  std::uniform_real_distribution<float> centre(-70.0f, 70.0f);
  std::vector<int> got;
  for (int q = 0; q < 200; ++q) {
    // Query at random spots and exactly on stored points (boundary distances).
    const Vector3 at = q % 4 == 0 ? pts[q % pts.size()] : Vector3(centre(rng), 0.0f, centre(rng));
    grid.QueryRadius(at, c.radius, got);
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, BruteForce(pts, at, c.radius)) << "query " << q << " at " << at.x << "," << at.z;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Radii, GridMatchesBruteForce,
    ::testing::Values(GridCase{0.0f, 2.0f}, GridCase{0.5f, 2.0f}, GridCase{2.0f, 2.0f},
                      GridCase{3.7f, 2.0f}, GridCase{2.0f, 0.01f},  // tiny cells: the cap decides
                      GridCase{5.0f, 40.0f},  // cells far larger than the radius
                      GridCase{30.0f, 3.0f}, GridCase{1e6f, 3.0f}),
    [](const ::testing::TestParamInfo<GridCase>& info) {
      // Test names may hold only letters, digits and underscores, so a radius like 3.7 cannot be
      // part of one.
      return "case" + std::to_string(info.index);
    });

TEST(NeighborGrid, PointsExactlyOnTheRadiusAreIncluded) {
  // An integer lattice has many points at exactly the query radius (3-4-5 triangles).
  std::vector<Vector3> pts;
  for (int x = -10; x <= 10; ++x)
    for (int z = -10; z <= 10; ++z)
      pts.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
  // Whole numbers this small are exact in a float, so (3, 0, -4) is at 9 + 16 = 25 from the
  // origin, squared, with no rounding to blur the edge.
  std::vector<int> got;
  for (float cell : {1.0f, 2.5f, 5.0f}) {
    NeighborGrid grid;
    grid.Build(pts, cell);
    for (float r : {1.0f, 2.0f, 5.0f, 10.0f}) {
      for (const Vector3 at :
           {Vector3(0), Vector3(3, 0, -4), Vector3(-10, 0, 10), Vector3(0.5f, 0, 0)}) {
        grid.QueryRadius(at, r, got);
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, BruteForce(pts, at, r)) << "cell " << cell << " r " << r;
      }
    }
  }
}

// A horde with a few members far away (thrown, stranded) keeps its small cells: the grid covers a
// window around the crowd and the far ones sit in its edge cells, so a query in the crowd scans
// about the 5 × 5 cells around it. Points spread too wide for any window grow the cells instead.
// Either way every query, in the crowd, at the far members and beyond, is exact.
TEST(NeighborGrid, FarMembersDoNotStretchTheCells) {
  std::mt19937 rng(99u);
  std::uniform_real_distribution<float> crowd(0.0f, 20.0f), wide(-400.0f, 400.0f);
  struct Case {
    const char* name;
    int far;
    bool keepsCells;
  };
  for (const Case c : {Case{"crowd and 6 far", 6, true}, Case{"crowd and 150 far", 150, false}}) {
    std::vector<Vector3> pts;
    for (int i = 0; i < 300; ++i) pts.emplace_back(crowd(rng), 0.0f, crowd(rng));
    for (int i = 0; i < c.far; ++i) pts.emplace_back(wide(rng) + 600.0f, 0.0f, wide(rng));
    NeighborGrid grid;
    grid.Build(pts, 1.0f);
    SCOPED_TRACE(c.name);
    EXPECT_LE(grid.columns() * grid.rows(), 4 * static_cast<int>(pts.size()) + 16);
    if (c.keepsCells) {
      EXPECT_EQ(grid.cellSize(), 1.0f);
      int candidates = 0;
      grid.ForEachCandidateRange(Vector3(10, 0, 10), 2.0f,
                                 [&](int b, int e) { candidates += e - b; });
      EXPECT_NEAR(candidates, 25 * 300 / 400, 15);  // 25 cells at 0.75 points a cell
    } else {
      EXPECT_GT(grid.cellSize(), 1.0f);
    }
    std::vector<int> got;
    for (const Vector3& at : pts) {
      grid.QueryRadius(at, 2.0f, got);
      std::sort(got.begin(), got.end());
      ASSERT_EQ(got, BruteForce(pts, at, 2.0f)) << "at " << at.x << "," << at.z;
    }
  }
}

TEST(NeighborGrid, RebuildWithFewerPointsForgetsTheOldOnes) {
  NeighborGrid grid;
  std::vector<Vector3> pts{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  grid.Build(pts, 1.0f);
  pts.resize(1);
  grid.Build(pts, 1.0f);
  std::vector<int> got;
  // The radius covers all three old points, so a leftover index 1 or 2 would show up.
  grid.QueryRadius(Vector3(1, 0, 0), 5.0f, got);
  EXPECT_EQ(got, std::vector<int>{0});
}

TEST(NeighborGrid, EmptyAndBrokenInputAnswersNothingWithoutCrashing) {
  NeighborGrid grid;
  // The 7 shows that even a query on a grid never built clears the vector.
  std::vector<int> got{7};
  grid.QueryRadius(Vector3(0), 10.0f, got);  // never built
  EXPECT_TRUE(got.empty());
  grid.Build({}, 1.0f);
  grid.QueryRadius(Vector3(0), 10.0f, got);
  EXPECT_TRUE(got.empty());

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Points that are not finite are left out, but the others keep their indices: the last one is
  // still 3.
  std::vector<Vector3> pts{{0, 0, 0}, {nan, 0, 0}, {inf, 0, -inf}, {1, 0, 0}};
  grid.Build(pts, 0.0f);  // no usable cell size either
  grid.QueryRadius(Vector3(0), 2.0f, got);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<int>{0, 3}));
  grid.QueryRadius(Vector3(nan, 0, 0), 2.0f, got);
  EXPECT_TRUE(got.empty());
  // Squaring -1 would give 1 and match points 0 and 3, so the sign has to be checked before
  // squaring.
  grid.QueryRadius(Vector3(0), -1.0f, got);
  EXPECT_TRUE(got.empty());
  grid.QueryRadius(Vector3(0), nan, got);
  EXPECT_TRUE(got.empty());
}

}  // namespace
