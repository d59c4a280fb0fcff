// Paths round walls on the bot's grid.
#include <gtest/gtest.h>

#include "app/autoplay/GridPathfinder.h"

namespace {

using engine::Vector3;

// A 40 x 40 yard with a wall across it at z 0..2 from x -20 to `gapAt`, open beyond.
GridPathfinder Yard(float gapAt, std::vector<GridPathfinder::Box> extra = {}) {
  std::vector<GridPathfinder::Box> boxes = {{-20.0f, 0.0f, gapAt, 2.0f}};
  boxes.insert(boxes.end(), extra.begin(), extra.end());
  GridPathfinder g;
  g.Build(-20.0f, -20.0f, 20.0f, 20.0f, 1.0f, boxes, 0.9f);
  return g;
}

TEST(GridPathfinder, GoesRoundTheEndOfAWallAndKeepsOffIt) {
  const GridPathfinder g = Yard(10.0f);
  const std::vector<Vector3> path = g.FindPath(Vector3(0, 0, -10), Vector3(0, 0, 10), 0.0f);
  ASSERT_FALSE(path.empty());
  EXPECT_NEAR(path.back().x, 0.5f, 0.01f);
  EXPECT_NEAR(path.back().z, 10.5f, 0.01f);
  bool passedTheEnd = false;
  for (size_t i = 0; i < path.size(); ++i) {
    EXPECT_TRUE(g.Free(path[i])) << i;
    if (i > 0) {
      EXPECT_TRUE(g.LineFree(path[i - 1], path[i])) << i;
    }
    if (path[i].z > 0.0f && path[i].z < 2.0f) passedTheEnd = passedTheEnd || path[i].x > 10.9f;
  }
  EXPECT_TRUE(passedTheEnd);
  EXPECT_FALSE(g.LineFree(Vector3(0, 0, -10), Vector3(0, 0, 10)));
}

TEST(GridPathfinder, StopsWithinReachAndFindsNoWayIntoAClosedYard) {
  const GridPathfinder open = Yard(10.0f);
  const std::vector<Vector3> near =
      open.FindPath(Vector3(0, 0, -10), Vector3(0, 0, 1), 6.0f);  // the goal is in the wall
  ASSERT_FALSE(near.empty());
  EXPECT_LE(engine::Math::Magnitude(near.back() - Vector3(0, 0, 1)), 6.0f);
  EXPECT_LT(near.size(), 8u);  // straight up to the wall, not round it
  const GridPathfinder closed = Yard(20.0f);
  EXPECT_TRUE(closed.FindPath(Vector3(0, 0, -10), Vector3(0, 0, 10), 0.0f).empty());
  EXPECT_TRUE(open.FindPath(Vector3(0, 0, -30), Vector3(0, 0, 10), 0.0f).empty());  // off grid
}

TEST(GridPathfinder, AStartPressedAgainstAWallLeavesItTheShortWay) {
  const GridPathfinder g = Yard(10.0f);
  // Inside the wall's margin, just below it.
  const std::vector<Vector3> path = g.FindPath(Vector3(0, 0, -0.5f), Vector3(0, 0, -10), 0.0f);
  ASSERT_FALSE(path.empty());
  EXPECT_LT(path.front().z, -0.4f);  // out downwards, not through the wall
  EXPECT_NEAR(path.back().z, -9.5f, 0.01f);
}

}  // namespace
