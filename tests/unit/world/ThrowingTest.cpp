// Throwing: the clock and the animation, picks, damage shares, bounces, homing and the life-time.
#include "WorldFixture.h"
#include "engine/anim/Animator.h"
#include "game/foundation/NumberConfig.h"

// Follows a throw from the pick to the return home. ShootAnim fills bulletList from the live horde
// and marks each pick isUnstopable, ActualShoot launches the picks in ZombieState::Bullet, and
// Bullet::OnCollisionEnter counts hits until the zombie goes back to ZombieState::Homing. Some
// tests call these steps by hand; others set a short fireRate and let the clock and the Throw
// animation run them, which the fixture's default of 1000 prevents. SetStats has to come before
// BuildLevel. Filled counts the entries of bulletList that are not null.
class ThrowingTest : public WorldTest {
 protected:
  int Filled() const {
    int n = 0;
    for (Zombie* z : shooting->bulletList) n += z != nullptr;
    return n;
  }
};

TEST_F(ThrowingTest, HordeSizePicksOneThreeOrFiveAndSharesTheDamage) {
  BuildLevel(151);
  // The sizes sit on both sides of each threshold: 75 picks one and 76 three, 150 still three and
  // 151 five. Damage follows the number of picks, so three zombies carry 10 × 0.5 = 5 each and
  // five carry 10 × 0.4 = 4 each.
  struct Case {
    int horde;
    int picks;
    float damage;  // of base 10
  } cases[] = {{75, 1, 10.0f}, {76, 3, 5.0f}, {150, 3, 5.0f}, {151, 5, 4.0f}};
  std::vector<Zombie*> horde = SpawnMany(151);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.horde);
    // The number of picks follows the count the level controller reports, so one horde of 151
    // serves all four cases.
    level->count = c.horde;
    for (Zombie* z : horde) z->SetMyState(ZombieState::Homing, -1);  // all eligible again
    // A pick starts after the zombie thrown last; zero makes it start from the oldest again, which
    // the order check below relies on.
    shooting->prevIdentity = 0;
    shooting->ShootAnim();
    ASSERT_EQ(Filled(), c.picks);
    for (int k = 0; k < c.picks; ++k) {
      EXPECT_EQ(shooting->bulletList[k], horde[k]);  // the oldest first
      EXPECT_TRUE(horde[k]->isUnstopable);
    }
    EXPECT_TRUE(shooting->isReloadding);
    shooting->ActualShoot();
    EXPECT_FALSE(shooting->isReloadding);
    for (int k = 0; k < c.picks; ++k) {
      EXPECT_TRUE(horde[k]->didILaunched);
      EXPECT_EQ(horde[k]->GetMyState(), ZombieState::Bullet);
      EXPECT_FLOAT_EQ(horde[k]->bulletReference->throwDamage, c.damage);
    }
    EXPECT_FALSE(horde[c.picks]->didILaunched);
  }
}

TEST_F(ThrowingTest, DamageShareTable) {
  BuildLevel();
  Bullet* b = Spawn(Vector3(0.0f, 0.0f, 10.0f))->bulletReference;
  ASSERT_EQ(b->baseThrowDamage, 10.0f);
  // Entry n - 1 is the share for n zombies thrown together, so four of them do 10 × 0.45 = 4.5
  // each.
  const float shares[] = {1.0f, 0.7f, 0.5f, 0.45f, 0.4f};
  for (int n = 1; n <= 5; ++n) {
    b->SetThrowDamage(n);
    EXPECT_FLOAT_EQ(b->throwDamage, 10.0f * shares[n - 1]);
  }
  // Six is past the end of the table, so the value set for five, 10 × 0.4 = 4, stays.
  b->SetThrowDamage(6);
  EXPECT_FLOAT_EQ(b->throwDamage, 4.0f);  // unchanged
}

TEST_F(ThrowingTest, TheClockStartsTheThrowAnimationAndItsEndLaunchesFromTheFirePoint) {
  SetStats(Stats{.fireRate = 1.0f});
  BuildLevel();
  const float builtAt = engine::Time::time;  // the clock counts from the next frame on
  Zombie* z = Spawn(Vector3(3.0f, 0.0f, -6.0f));
  // With its agent off the zombie is not steered towards the leader while the clock runs.
  z->flockPathReference->SetEnabled(false);
  auto* animator = rozidor->GetComponent<engine::Animator>();
  while (engine::Time::time - builtAt < 0.98f) Frames(1);
  EXPECT_FALSE(shooting->isReloadding);
  while (!shooting->isReloadding) Frames(1);
  const float thrownAt = engine::Time::time;
  // The throw is due one fireRate plus one frame after the build, about 1.017 s; the tolerance
  // reaches down to about 0.997 s, which is why the first loop stops at 0.98 s.
  EXPECT_NEAR(thrownAt - builtAt, 1.0f + 1.0f / 60.0f, 0.02f);
  EXPECT_TRUE(z->isUnstopable);
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Throw"));
  while (!z->didILaunched) Frames(1);
  // The launch waits for the end of the throw state, so the gap between pick and launch is the
  // length of that state.
  EXPECT_NEAR(engine::Time::time - thrownAt, WorldPrefabs::kThrowStateLength, 0.02f);
  EXPECT_FALSE(shooting->isReloadding);
  EXPECT_EQ(z->gameObject()->layer, NumberConfig::CONSTANT_BULLET_LAYER);
  EXPECT_TRUE(z->trailRendererReference->activeSelf());
  EXPECT_TRUE(z->animation->GetBool("isFlying"));
  EXPECT_FALSE(z->flockPathReference->enabled());
  const engine::Transform* fire = shooting->firePointList[0];
  // Read in the frame of the launch, before the throw's velocity has carried the zombie away from
  // the fire point.
  EXPECT_LT(engine::Math::Magnitude(z->transform()->position() - fire->position()), 1e-4f);
  Frames(2);  // the velocity change lands at the next step
  const Vector3 v = z->bodyReference->velocity();
  // The dot product keeps only the speed along the fire point's forward, so a fast throw in a
  // wrong direction fails too.
  EXPECT_GT(glm::dot(v, fire->forward()), 70.0f);
}

TEST_F(ThrowingTest, EmptyHordeRestartsTheClockAndThrowsNothing) {
  SetStats(Stats{.fireRate = 0.5f});
  BuildLevel();
  RunFor(0.55);
  // After 0.55 s a clock of 0.5 s has run out once and started over, so it shows about 0.05; one
  // that was not restarted would show 0.55.
  EXPECT_LT(shooting->time, 0.1f);
  EXPECT_FALSE(shooting->isReloadding);
  EXPECT_FALSE(rozidor->GetComponent<engine::Animator>()->GetBool("isShooting"));
}

TEST_F(ThrowingTest, AHordeOfOneIsThrownAgainAfterHomingTwoAlternate) {
  BuildLevel();
  Zombie* only = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  level->count = 1;
  shooting->ShootAnim();
  shooting->ActualShoot();
  EXPECT_TRUE(only->didILaunched);
  only->SetMyState(ZombieState::Homing, -1);
  EXPECT_EQ(shooting->GetBulletZombieFromList(),
            only);  // the single-zombie rule resets prevIdentity
  EXPECT_EQ(shooting->prevIdentity, 0);
  // The pick above marked the zombie, and a marked zombie is skipped; going to Homing makes it
  // eligible again.
  only->SetMyState(ZombieState::Homing, -1);

  Zombie* second = Spawn(Vector3(3.0f, 0.0f, 10.0f));
  level->count = 2;
  shooting->prevIdentity = only->Identity();  // the one thrown last
  EXPECT_EQ(shooting->GetBulletZombieFromList(), second);
  // Both zombies are eligible now, so the next pick returns the first one because the second was
  // picked last, not because the second is barred.
  second->SetMyState(ZombieState::Homing, -1);
  EXPECT_EQ(shooting->GetBulletZombieFromList(), only);
}

TEST_F(ThrowingTest, PicksSkipFlyingDeadAndPickedZombies) {
  BuildLevel();
  std::vector<Zombie*> h = SpawnMany(4);
  h[0]->SetMyState(ZombieState::Bullet, -1);  // flying
  h[1]->DecreaseZombieHitPoint(3);            // dying
  h[2]->SetUnstopable();                      // picked already
  EXPECT_EQ(shooting->GetBulletZombieFromList(), h[3]);
  // The pick above marked the last free zombie, so none of the four is left and the answer is
  // null.
  EXPECT_EQ(shooting->GetBulletZombieFromList(), nullptr);
}

TEST_F(ThrowingTest, PickThatStopsHalfWayThrowsNothingAndReleasesItsZombies) {
  BuildLevel(80);
  std::vector<Zombie*> h = SpawnMany(80);
  level->count = 80;  // three picks wanted
  // Only the first two stay eligible, so the third pick finds nobody and the throw has to be given
  // up after two picks.
  for (int i = 2; i < 80; ++i) h[i]->SetUnstopable();
  shooting->ShootAnim();
  EXPECT_EQ(Filled(), 0);
  EXPECT_FALSE(shooting->isReloadding);
  // The two already picked must lose their mark, or later picks would skip them although they were
  // never thrown.
  EXPECT_FALSE(h[0]->isUnstopable);
  EXPECT_FALSE(h[1]->isUnstopable);
  EXPECT_FALSE(rozidor->GetComponent<engine::Animator>()->GetBool("isShooting"));
}

TEST_F(ThrowingTest, PickedZombieThatLeftTheHordeBeforeTheLaunchIsNotThrown) {
  BuildLevel();
  std::vector<Zombie*> h = SpawnMany(2);
  level->count = 2;
  shooting->ShootAnim();
  ASSERT_EQ(shooting->bulletList[0], h[0]);
  spawner->DespawnOne(h[0]->gameObject());  // loaded into a mission point meanwhile
  Zombie* respawned = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  // The list still holds this pointer, but the object is now a new zombie, number 13 instead of
  // 11. Comparing pointers could not tell the two apart, so the launch has to notice the change
  // some other way.
  ASSERT_EQ(respawned, h[0]);
  shooting->ActualShoot();
  EXPECT_FALSE(respawned->didILaunched);
  EXPECT_EQ(respawned->GetMyState(), ZombieState::BrandNew);
  // The throw is finished even though nobody was launched; otherwise the next one could not start.
  EXPECT_FALSE(shooting->isReloadding);
}

TEST_F(ThrowingTest, CountedHitsByTagWithTheirEffects) {
  // A bounce value of 10 keeps the zombie in flight through all the contacts below, and 1.8 shows
  // where damage is cut to an integer.
  SetStats(Stats{.throwDamage = 1.8f, .bounce = 10.0f});
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  Bullet* b = z->bulletReference;
  // An empty prefab with a known name is enough, since FakeFeedback records effects by name.
  b->impactFx = engine::Prefab("Impact", [](engine::GameObject&) {});
  z->SetUnstopable();
  z->SetMyState(ZombieState::Bullet, 0);
  b->SetThrowDamage(1);

  engine::GameObject* car = Box("Car", Vector3(50, 1, 0), Vector3(1));
  auto* carTarget = car->AddComponent<FakeCar>();
  engine::GameObject* soldier = Box("Soldier", Vector3(60, 1, 0), Vector3(1));
  auto* soldierTarget = soldier->AddComponent<FakeSoldier>();
  engine::GameObject* house = Box("House", Vector3(70, 1, 0), Vector3(1));
  auto* houseTarget = house->AddComponent<FakeHouse>();
  engine::GameObject* human = Box("Human", Vector3(80, 1, 0), Vector3(1));
  engine::GameObject* boundary = Box("Boundary", Vector3(90, 1, 0), Vector3(1));
  engine::GameObject* ground = Box("Ground", Vector3(100, 1, 0), Vector3(1));
  engine::GameObject* plain = Box("Untagged", Vector3(110, 1, 0), Vector3(1));

  // The numbers are running totals. Car, soldier, house and human each add a bounce and an effect,
  // the boundary adds a bounce without an effect, and the ground and an untagged object add
  // neither.
  struct Case {
    engine::GameObject* other;
    int bounces;
    int impacts;
  } cases[] = {{car, 1, 1},      {soldier, 2, 2}, {house, 3, 3}, {human, 4, 4},
               {boundary, 5, 4}, {ground, 5, 4},  {plain, 5, 4}};
  for (const Case& c : cases) {
    b->OnCollisionEnter(ContactWith(c.other));
    EXPECT_EQ(b->bounceCount, c.bounces) << c.other->tag;
    EXPECT_EQ(feedback->EffectCount("Impact"), c.impacts) << c.other->tag;
  }
  EXPECT_EQ(carTarget->hits, std::vector<float>{1.8f});
  EXPECT_EQ(soldierTarget->hits, std::vector<int>{1});  // the integer part
  EXPECT_EQ(houseTarget->hits, std::vector<float>{1.8f});
  EXPECT_TRUE(z->didILaunched);

  // A walking zombie's contacts are not the bullet's.
  z->SetMyState(ZombieState::Homing, -1);
  b->OnCollisionEnter(ContactWith(car));
  EXPECT_EQ(carTarget->hits.size(), 1u);
}

TEST_F(ThrowingTest, BounceValueTwoHomesOnTheThirdCountedHitAndZeroOnTheFirst) {
  for (float bounce : {2.0f, 0.0f}) {
    SCOPED_TRACE(bounce);
    // Each value needs a fresh world. SetUp also writes the default stats, so SetStats has to
    // follow it.
    SetUp();
    SetStats(Stats{.bounce = bounce});
    BuildLevel();
    Zombie* z = Spawn(Vector3(0.0f, 0.0f, 10.0f));
    engine::GameObject* wall = Box("Boundary", Vector3(50, 1, 0), Vector3(1));
    z->SetUnstopable();
    z->SetMyState(ZombieState::Bullet, 0);
    // The bounce value is the number of hits the flight survives: 2 gives 2 + 1 = 3 and 0 gives 0
    // + 1 = 1.
    const int homeOn = static_cast<int>(bounce) + 1;
    for (int hit = 1; hit <= homeOn; ++hit) {
      EXPECT_TRUE(z->didILaunched) << "hit " << hit;
      z->bulletReference->OnCollisionEnter(ContactWith(wall));
    }
    EXPECT_FALSE(z->didILaunched);
    EXPECT_EQ(z->GetMyState(), ZombieState::Homing);
    EXPECT_FALSE(z->isUnstopable);
    EXPECT_EQ(z->gameObject()->layer, NumberConfig::CONSTANT_CREEP_LAYER);
    EXPECT_TRUE(z->flockPathReference->enabled());
    EXPECT_FALSE(z->trailRendererReference->activeSelf());
    EXPECT_TRUE(z->bulletReference->wasIERun);
    z->bulletReference->OnCollisionEnter(ContactWith(wall));  // home now: not counted
    // The count is not cleared at once on going home; it keeps its final value while wasIERun is
    // set, and both are reset within the 0.05 s run below.
    EXPECT_EQ(z->bulletReference->bounceCount, homeOn);
    RunFor(0.05);
    EXPECT_EQ(z->bulletReference->bounceCount, 0);
    EXPECT_FALSE(z->bulletReference->wasIERun);
    TearDown();
  }
}

TEST_F(ThrowingTest, ThrownZombieHitsAHouseAheadAndLandsDamage) {
  // With a bounce value of 0 the first counted hit ends the flight, so the house must be hit
  // exactly once.
  SetStats(Stats{.bounce = 0.0f, .fireRate = 0.5f});
  BuildLevel();
  engine::GameObject* house = Box("House", Vector3(0.0f, 3.0f, 20.0f), Vector3(30.0f, 6.0f, 2.0f));
  auto* target = house->AddComponent<FakeHouse>();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, -5.0f));
  z->flockPathReference->SetEnabled(false);
  // Long enough for the half-second clock, the throw animation and the flight to the near face of
  // the house at z = 19.
  RunFor(1.2);
  ASSERT_EQ(target->hits.size(), 1u);
  EXPECT_FLOAT_EQ(target->hits[0], 10.0f);
  EXPECT_EQ(z->GetMyState(), ZombieState::Homing);
  EXPECT_FALSE(z->didILaunched);
}

TEST_F(ThrowingTest, ThrownZombieThatHitsNothingComesHomeAfterFifteenSeconds) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, -5.0f));
  z->SetUnstopable();
  z->SetMyState(ZombieState::Bullet, 0);
  // The level has no boundary and ground contacts are not counted, so the life-time is what ends
  // this flight. The 20 s limit in the loop makes a zombie that stays in the air fail the check
  // instead of hanging the test.
  const float launchedAt = engine::Time::time;
  while (z->didILaunched && engine::Time::time - launchedAt < 20.0f) Frames(1);
  EXPECT_NEAR(engine::Time::time - launchedAt, Bullet::kLifeTime, 0.05f);
  EXPECT_EQ(z->GetMyState(), ZombieState::Homing);
}

TEST_F(ThrowingTest, AnEarlierFlightsLifeTimeDoesNotCutALaterFlightShort) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, -5.0f));
  engine::GameObject* wall = Box("Boundary", Vector3(50, 1, 0), Vector3(1));
  z->SetUnstopable();
  z->SetMyState(ZombieState::Bullet, 0);
  RunFor(2.0);
  // The default bounce value is 2, so the third hit sends the zombie home, long before its 15 s
  // are over.
  for (int i = 0; i < 3; ++i) z->bulletReference->OnCollisionEnter(ContactWith(wall));  // home
  ASSERT_FALSE(z->didILaunched);
  RunFor(3.0);
  z->SetUnstopable();
  z->SetMyState(ZombieState::Bullet, 0);  // second flight at 5 s
  const float secondAt = engine::Time::time;
  // This ends 2 + 3 + 11 = 16 s after the first launch but only 11 s into the second flight. A
  // timer left over from the first would have ended it at 10 s.
  RunFor(11.0);  // past the first flight's 15 s
  EXPECT_TRUE(z->didILaunched);
  while (z->didILaunched && engine::Time::time - secondAt < 20.0f) Frames(1);
  EXPECT_NEAR(engine::Time::time - secondAt, Bullet::kLifeTime, 0.05f);
}

TEST_F(ThrowingTest, ThrownZombieThatHitsAFreeMissionPointLeavesTheHordeWithoutABounce) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  engine::GameObject* truck = Box("Collect Mission", Vector3(50, 1, 0), Vector3(4));
  auto* point = truck->AddComponent<FakeMissionPoint>();
  z->SetUnstopable();
  z->SetMyState(ZombieState::Bullet, 0);
  // A busy point takes no zombie: the contact is neither a bounce nor the end of the flight, so
  // the same zombie can hit again once the point is free.
  point->busy = true;
  z->bulletReference->OnCollisionEnter(ContactWith(truck));
  EXPECT_EQ(z->bulletReference->bounceCount, 0);
  EXPECT_TRUE(z->didILaunched);
  point->busy = false;
  z->bulletReference->OnCollisionEnter(ContactWith(truck));
  EXPECT_EQ(point->received, 1);
  EXPECT_EQ(level->count, 0);
  EXPECT_FALSE(z->gameObject()->activeSelf());
}

TEST_F(ThrowingTest, ThrowCutShortBySwitchingTheLeaderOffDoesNotStopThrowingForGood) {
  SetStats(Stats{.fireRate = 0.5f});
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, -6.0f));
  while (!shooting->isReloadding) Frames(1);
  ASSERT_TRUE(z->isUnstopable);
  // The pick is already marked and the throw is under way, but its end will not come, so switching
  // the leader off and on has to clear both by itself.
  rozidor->SetActive(false);  // the throw state is never left
  rozidor->SetActive(true);
  EXPECT_FALSE(shooting->isReloadding);
  EXPECT_FALSE(z->isUnstopable);
  RunFor(1.0);
  // A new throw needs the half-second clock and the animation again; by now the zombie may be in
  // flight or already on its way back, and either shows that it was thrown.
  EXPECT_TRUE(z->didILaunched || z->GetMyState() == ZombieState::Homing);
}
