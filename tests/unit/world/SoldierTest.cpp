// Soldiers: their reach, their deaths, their patrol and their spawner.
#include <cmath>

#include "PopulationFixture.h"
#include "engine/tween/Tween.h"

class SoldierTest : public PopulationTest {
 protected:
  void SetUp() override {
    PopulationTest::SetUp();
    DifficultHandler* d = DifficultHandler::Instance();
    d->SoldierHP = 3.7f;
    d->SoldierDamage = 1.2f;
    d->SoldierSpeed = 1.5f;
    d->SpawnSoldierRate = 2.9f;
  }
  // One soldier on a 20 x 20 box at 40 units north of the leader (squared distance 1600).
  Soldier* OneSoldier(Vector3 at = Vector3(0.0f, 0.0f, 40.0f), float half = 20.0f) {
    BuildPopulation();
    HoldLeader();
    BuildSoldiers({{at, half, half}});
    RunFor(0.6);  // the first attempt comes after half a second
    auto all = Active<Soldier>(soldierPool);
    return all.empty() ? nullptr : all[0];
  }
};

TEST_F(SoldierTest, HitPointsAndDamageAreTheTruncatedDifficultyValues) {
  Soldier* s = OneSoldier();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->lives, 3);
  EXPECT_EQ(s->maxLives, 3);
  EXPECT_EQ(s->damage, 1);
}

TEST_F(SoldierTest, AZombieEnteringTheReachIsHurtAndKnockedBackUnlessTheBlowKillsIt) {
  Soldier* s = OneSoldier();
  ASSERT_NE(s, nullptr);
  Zombie* weak = Spawn(Vector3(-20.0f, 0.0f, -20.0f));
  Zombie* strong = Spawn(Vector3(20.0f, 0.0f, -20.0f));
  weak->hitPoint = 1;
  strong->hitPoint = 5;
  const Vector3 strongAt = strong->transform()->position();
  strong->flockPathReference->SetEnabled(false);
  s->OnTriggerEnter(weak->GetComponent<engine::Collider>());
  s->OnTriggerEnter(strong->GetComponent<engine::Collider>());
  EXPECT_TRUE(weak->isDead());
  EXPECT_EQ(strong->hitPoint, 4);
  RunFor(0.8);
  EXPECT_GT(GroundDistance(strong->transform()->position(), strongAt), 5.0f);  // 0.125 × 75
  // Every entry hurts again.
  s->OnTriggerEnter(strong->GetComponent<engine::Collider>());
  EXPECT_EQ(strong->hitPoint, 3);
}

TEST_F(SoldierTest, AHordeZombieRunningPastTheSoldierIsHurtThroughThePhysics) {
  Soldier* s = OneSoldier();
  ASSERT_NE(s, nullptr);
  s->GetComponent<PatrolSoldier>()->isMoving = false;
  engine::Tween::Kill(s->transform());
  s->transform()->SetPosition(Vector3(0.0f, 0.0f, 6.0f));
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 14.0f));  // runs back to the leader through the reach
  z->hitPoint = 10;
  RunFor(2.0);
  EXPECT_LT(z->hitPoint, 10);
}

TEST_F(SoldierTest, AKilledSoldierCountsOnceLeavesOneStunnedHumanAndFreesItsPoint) {
  PlayLevel(kSoldierLevel);
  Soldier* s = OneSoldier();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->pulsingImgGO->activeSelf());  // a kill-soldiers level
  s->decreaseLives(2);
  EXPECT_TRUE(s->gameObject()->activeSelf());
  EXPECT_EQ(s->lives, 1);
  const Vector3 at = s->transform()->position();
  s->decreaseLives(5);
  s->decreaseLives(5);  // a second lethal hit of the same step
  s->OnCollisionEnter(ContactWith(rozidor));
  EXPECT_FALSE(s->gameObject()->activeSelf());
  EXPECT_EQ(missions->Count(IDMission::KILL_SOLDIER), 1);
  EXPECT_EQ(soldiers->numberSpawned, 0);
  EXPECT_FALSE(soldiers->existList[0]);
  EXPECT_EQ(Played("Devil Smile"), 1);
  RunFor(1.0);
  auto stunned = Humans(true);
  ASSERT_EQ(stunned.size(), 1u);
  const Vector3 offset = stunned[0]->transform()->position() - at;
  EXPECT_NEAR(offset.x, 2.5f * std::cos(45.0f * 0.017453292f), 0.05f);
  EXPECT_NEAR(offset.z, 2.5f * std::sin(45.0f * 0.017453292f), 0.05f);
}

TEST_F(SoldierTest, TheLeadersTouchKillsAtFullHealthAndAThrownZombieHitCountsItsDamage) {
  Soldier* s = OneSoldier();
  ASSERT_NE(s, nullptr);
  s->OnCollisionEnter(ContactWith(rozidor));
  EXPECT_FALSE(s->gameObject()->activeSelf());
  EXPECT_EQ(missions->events.size(), 0u);  // a kill-humans level

  RunFor(0.6);  // the point is free again: a new soldier
  auto again = Active<Soldier>(soldierPool);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]->lives, 3);  // whole again
  Zombie* z = Spawn(Vector3(-20.0f, 0.0f, -20.0f));
  z->bulletReference->throwDamage = 2.9f;
  z->SetUnstopable();
  z->didILaunched = true;
  z->bulletReference->OnCollisionEnter(ContactWith(again[0]->gameObject()));
  EXPECT_EQ(again[0]->lives, 1);  // 2.9 truncated
}

TEST_F(SoldierTest, LegsAreLongerThanTenUnitsInsideTheBoxAtTwiceTheSoldierSpeed) {
  Soldier* s = OneSoldier();
  ASSERT_NE(s, nullptr);
  auto* patrol = s->GetComponent<PatrolSoldier>();
  EXPECT_FLOAT_EQ(patrol->speed, 3.0f);
  EXPECT_FLOAT_EQ(patrol->patrolDistanceX, 20.0f);
  EXPECT_FLOAT_EQ(patrol->patrolDistanceZ, 20.0f);
  for (int i = 0; i < 200; ++i) {
    s->transform()->SetPosition(Vector3(float(i % 7) * 5.0f - 15.0f, 0.0f, 40.0f));
    const Vector3 w = patrol->GetRandomWaypoint();
    EXPECT_GT(GroundDistance(w, s->transform()->position()), 10.0f);
    EXPECT_LE(std::fabs(w.x), 20.0f);
    EXPECT_LE(std::fabs(w.z - 40.0f), 20.0f);
    EXPECT_FLOAT_EQ(w.y, 0.0f);
  }
  // A leg's duration is its length over the speed: it walks at 3 units per second.
  const Vector3 a = s->transform()->position();
  RunFor(1.0);
  const float walked = GroundDistance(s->transform()->position(), a);
  EXPECT_NEAR(walked, 3.0f, 0.3f);
}

TEST_F(SoldierTest, ABoxTooSmallForATenUnitLegStillGivesAWaypointInsideIt) {
  Soldier* s = OneSoldier(Vector3(0.0f, 0.0f, 40.0f), 2.0f);
  ASSERT_NE(s, nullptr);
  auto* patrol = s->GetComponent<PatrolSoldier>();
  const Vector3 w = patrol->GetRandomWaypoint();  // returns instead of drawing for ever
  EXPECT_LE(std::fabs(w.x), 2.0f);
  EXPECT_LE(std::fabs(w.z - 40.0f), 2.0f);
  RunFor(3.0);  // and the patrol goes on
  EXPECT_LE(std::fabs(s->transform()->position().z - 40.0f), 2.01f);
}

TEST_F(SoldierTest, TheSpawnerFillsFreePointsInTheRingInListOrderUpToTheTruncatedRate) {
  BuildPopulation();
  HoldLeader();
  // Squared distances: 900 (too near), 1600, 2500, 3600, 4900 (too far).
  BuildSoldiers({{Vector3(0, 0, 30), 12, 12},
                 {Vector3(0, 0, 40), 12, 12},
                 {Vector3(0, 0, -50), 12, 12},
                 {Vector3(60, 0, 0), 12, 12},
                 {Vector3(-70, 0, 0), 12, 12}});
  EXPECT_EQ(soldiers->numberToSpawn, 2);
  EXPECT_FLOAT_EQ(soldiers->waitSpawnTime, 0.5f);
  RunFor(0.55);
  EXPECT_EQ(soldiers->numberSpawned, 1);
  RunFor(3.0);
  EXPECT_EQ(soldiers->numberSpawned, 2);
  EXPECT_EQ(soldiers->existList, (std::vector<bool>{false, true, true, false, false}));
  // A culled soldier frees its point; the next cycle fills the first free one in the ring.
  Active<Soldier>(soldierPool)[0]->DespawnOutSideCameraView();
  EXPECT_EQ(soldiers->numberSpawned, 1);
  RunFor(0.6);
  EXPECT_EQ(soldiers->numberSpawned, 2);
}

TEST_F(SoldierTest, ARateOfZeroSendsNoSoldier) {
  DifficultHandler::Instance()->SpawnSoldierRate = 0.0f;
  EXPECT_EQ(OneSoldier(), nullptr);
  EXPECT_EQ(soldiers->numberToSpawn, 1);
}

TEST_F(SoldierTest, ASoldierSpeedOfZeroDoesNotHangTheGameAndTheSoldierStands) {
  DifficultHandler::Instance()->SoldierSpeed = 0.0f;
  Soldier* s = OneSoldier();
  ASSERT_NE(s, nullptr);
  const Vector3 at = s->transform()->position();
  RunFor(2.0);  // used to chain zero-length legs for ever inside one tween pass
  EXPECT_NEAR(GroundDistance(s->transform()->position(), at), 0.0f, 1e-3f);
  EXPECT_FALSE(s->GetComponent<PatrolSoldier>()->isMoving);
}
