// Meteors: the waves' timing and spread around the leader, the marker, the damage.
#include <cmath>

#include "PopulationFixture.h"
#include "game/world/Meteor.h"
#include "game/world/SpawnerMeteor.h"

class MeteorTest : public PopulationTest {
 protected:
  void SetUp() override {
    PopulationTest::SetUp();
    DifficultHandler::Instance()->MeteorDamage = 1.4f;
  }
  void BuildMeteors(float rate) {
    DifficultHandler::Instance()->SpawnRocketRate = rate;
    BuildPopulation();
    HoldLeader();
    meteors = PopulationPrefabs::BuildMeteors(Controller(), rozidor->transform(), {});
    meteorPool = engine::PoolManager::TryGetPool("PoolBurningGround");
  }
  // Game times at which meteors appeared, and where, until `until` seconds.
  struct Drop {
    float time;
    Vector3 at;
  };
  std::vector<Drop> Watch(float until) {
    std::vector<Drop> drops;
    std::vector<engine::GameObject*> seen;
    while (engine::Time::time < until) {
      Frames(1);
      for (engine::GameObject* go : meteorPool->spawned()) {
        if (std::find(seen.begin(), seen.end(), go) != seen.end()) continue;
        seen.push_back(go);
        drops.push_back({engine::Time::time, go->transform()->position()});
      }
      // Forget landed ones, so a reused meteor counts again.
      std::erase_if(seen, [&](engine::GameObject* go) { return !meteorPool->IsSpawned(go); });
    }
    return drops;
  }
  SpawnerMeteor* meteors = nullptr;
  engine::SpawnPool* meteorPool = nullptr;
};

TEST_F(MeteorTest, WavesOfFourComeAfterTheQuietStartAndAPauseOfTheTruncatedRate) {
  const struct {
    float rate;
    float minPause, maxPause;
  } cases[] = {{1.0f, 25, 29}, {2.0f, 12, 14}, {0.5f, 50, 58}};
  for (const auto& c : cases) {
    BuildMeteors(c.rate);
    const float start = engine::Time::time;
    const auto drops = Watch(start + 10.0f + 2 * c.maxPause + 13.0f);
    ASSERT_GE(drops.size(), 8u) << c.rate;
    // First wave: quiet 10 s, then the pause.
    const float first = drops[0].time - start;
    EXPECT_GE(first, 10.0f + c.minPause - 0.05f) << c.rate;
    EXPECT_LE(first, 10.0f + c.maxPause + 0.05f) << c.rate;
    // Within a wave 1 or 2 s apart; a wave lasts 3 to 6 s.
    for (int i = 1; i < 4; ++i) {
      const float gap = drops[size_t(i)].time - drops[size_t(i - 1)].time;
      EXPECT_TRUE(std::fabs(gap - 1.0f) < 0.05f || std::fabs(gap - 2.0f) < 0.05f) << gap;
    }
    // The next wave after the pause, counted from the wave's last meteor.
    const float pause = drops[4].time - drops[3].time;
    EXPECT_GE(pause, c.minPause - 0.05f) << c.rate;
    EXPECT_LE(pause, c.maxPause + 0.05f) << c.rate;
    TearDown();
    SetUp();
  }
}

TEST_F(MeteorTest, ARateOfZeroDropsNothing) {
  BuildMeteors(0.0f);
  EXPECT_TRUE(Watch(120.0f).empty());
}

TEST_F(MeteorTest, EachMeteorOfAWaveMayFallFartherFromTheLeaderHighAboveHim) {
  BuildMeteors(30.0f);  // above 29: no pause between waves
  const auto drops = Watch(10.0f + 6.0f * 12);
  ASSERT_GE(drops.size(), 40u);
  const float ranges[4][2] = {{3, 2}, {5, 7}, {5, 15}, {6, 16}};
  float farthest[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < drops.size(); ++i) {
    const Vector3 d = drops[i].at;
    const auto& r = ranges[i % 4];
    EXPECT_LE(std::fabs(d.x), r[0] + 0.01f) << i;
    EXPECT_LE(std::fabs(d.z), r[1] + 0.01f) << i;
    EXPECT_NEAR(d.y, 0.05f + 100.0f, 0.5f);  // just spawned, not yet fallen far
    farthest[i % 4] = std::max(farthest[i % 4], std::fabs(d.z));
  }
  EXPECT_GT(farthest[3], 8.0f);  // the fourth really spreads wider than the first's 2
}

TEST_F(MeteorTest, AMeteorMarksItsLandingHurtsZombiesOnItsWayAndBurnsTheGround) {
  BuildMeteors(0.0f);
  Zombie* weak = Spawn(Vector3(20.0f, 0.0f, 20.0f));
  Zombie* strong = Spawn(Vector3(-20.0f, 0.0f, 20.0f));
  weak->flockPathReference->SetEnabled(false);
  strong->flockPathReference->SetEnabled(false);
  weak->hitPoint = 3;
  strong->hitPoint = 5;
  meteors->SpawnOne(Vector3(20.0f, 100.0f, 20.0f), engine::Math::Identity());
  meteors->SpawnOne(Vector3(-20.0f, 100.0f, 20.0f), engine::Math::Identity());
  auto falling = Active<Meteor>(meteorPool);
  ASSERT_EQ(falling.size(), 2u);
  EXPECT_EQ(falling[0]->damageMeteor, 2);  // 2 × 1.4, truncated
  ASSERT_NE(falling[0]->dangerZone, nullptr);
  EXPECT_EQ(falling[0]->dangerZone->name, "Danger Zone");
  EXPECT_NEAR(GroundDistance(falling[0]->dangerZone->transform()->position(), Vector3(20, 0, 20)),
              0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(falling[0]->dangerZone->transform()->position().y, 2.0f);
  engine::GameObject* marker = falling[0]->dangerZone;
  RunFor(0.9);
  EXPECT_EQ(Played("Meteor Fall"), 0);
  RunFor(0.2);
  EXPECT_EQ(Played("Meteor Fall"), 2);  // a second after it appeared
  while (!Active<Meteor>(meteorPool).empty() && engine::Time::time < 10.0f) Frames(1);
  ASSERT_TRUE(Active<Meteor>(meteorPool).empty());  // landed, back in the pool
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_EQ(feedback->EffectCount("Burning Ground"), 2);
  EXPECT_EQ(Played("Explosion"), 2);
  // 3 hit for 2 keeps 1 and stays put (2 is not below 1); 5 keeps 3 and is knocked aside.
  EXPECT_EQ(weak->hitPoint, 1);
  EXPECT_EQ(strong->hitPoint, 3);
  RunFor(1.0);
  EXPECT_NEAR(GroundDistance(weak->transform()->position(), Vector3(20, 0, 20)), 0.0f, 0.3f);
  EXPECT_GT(GroundDistance(strong->transform()->position(), Vector3(-20, 0, 20)), 3.0f);
}
