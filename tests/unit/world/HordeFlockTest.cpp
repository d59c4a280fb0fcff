// The horde's flock settings: it follows the leader closely, spreads without overlapping and
// comes back together after he stops.
#include <algorithm>

#include "WorldFixture.h"

class HordeFlockTest : public WorldTest {
 protected:
  struct Shape {
    float farthest = 0.0f;  // ground distance of the farthest zombie from the steering point
    float mean = 0.0f;      // mean of those distances
    float closestPair = 1e9f;
  };
  Shape Measure() const {
    Shape s;
    const Vector3 point = leader->GetSteeringPoint()->position();
    const auto& list = spawner->getZombieSmallList();
    for (size_t i = 0; i < list.size(); ++i) {
      const Vector3 p = list[i]->transform()->position();
      const float d = GroundDistance(p, point);
      s.farthest = std::max(s.farthest, d);
      s.mean += d / float(list.size());
      for (size_t j = i + 1; j < list.size(); ++j)
        s.closestPair =
            std::min(s.closestPair, GroundDistance(p, list[j]->transform()->position()));
    }
    return s;
  }
};

TEST_F(HordeFlockTest, HordeOfAHundredFollowsTheRunningLeaderWithoutOverlapping) {
  BuildLevel(100);
  SpawnMany(100);
  Frames(1);
  leader->SetIsFirstGamePlayTouch(true);
  level->touch = Vector3(0.0f, 1.0f, 0.0f);
  for (int second = 1; second <= 6; ++second) {
    RunFor(1.0);
    if (second == 3) level->touch = Vector3(1.0f, 0.0f, 0.0f);  // a right turn at full speed
    if (second < 3) continue;  // gathering from where they were converted
    SCOPED_TRACE(second);
    const Shape s = Measure();
    EXPECT_LT(s.farthest, 15.0f);    // nobody left behind
    EXPECT_LT(s.mean, 9.0f);         // the horde trails him by a few units
    EXPECT_GT(s.closestPair, 0.7f);  // two zombies never share a spot
  }
  level->touch = Vector3(0.0f);
  RunFor(3.0);
  const Shape s = Measure();
  EXPECT_LT(s.farthest, 10.0f);  // closed up around him
  EXPECT_GT(s.closestPair, 0.7f);
}
