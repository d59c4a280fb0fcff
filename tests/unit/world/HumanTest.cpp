// Humans: turning into zombies, blown humans, the spawner's rings, counts and period.
#include <cmath>

#include "PopulationFixture.h"
#include "engine/anim/Animator.h"
#include "engine/steering/SteeringAgent.h"

// Puts humans into a built population, brings them into contact with zombies or the leader, and
// checks what becomes of them and of the spawner's counts. Walking humans come from SpawnHuman or
// the spawner's own cycle and count in numberSpawned; blown ones come from SpawnOneToBeBlown or
// CloneNHuman and do not, so Humans(false) and Humans(true) list them apart. A test either lets
// simulated time run until bodies meet or calls the contact callbacks directly. Level and
// difficulty are set before BuildPopulation, and results are read from the horde's size, the
// mission events and the counts.
class HumanTest : public PopulationTest {};

TEST_F(HumanTest, AHumanRunIntoByTheHordeBecomesOneUprightZombieAndCountsForTheMission) {
  BuildPopulation();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 12.0f));  // runs back to the steering point behind him
  ASSERT_NE(z, nullptr);
  // Spawned lying on its side, as the respawn's random tilt may leave it.
  HumanBehavior* h = SpawnHuman(Vector3(0.0f, 0.0f, 6.0f), engine::Math::Euler(90.0f, 0.0f, 0.0f));
  h->physicsSteeringAgentRef->SetEnabled(false);  // stands still in the zombie's way
  ASSERT_EQ(humans->numberSpawned, 1);
  RunFor(2.0);
  EXPECT_FALSE(h->gameObject()->activeSelf());
  EXPECT_EQ(humans->numberSpawned, 0);
  // The zombie that ran into the human plus the one the human became.
  ASSERT_EQ(Horde(), 2u);
  EXPECT_EQ(level->count, 2);
  EXPECT_EQ(missions->events,
            (std::vector<std::pair<int16_t, int16_t>>{{IDMission::KILL_HUMAN, 1}}));
  // The newest zombie is last in the list. Its up vector is turned by its rotation: had it kept
  // the human's 90 degree tilt, y would be 0 instead of 1.
  const engine::Transform* newcomer = spawner->getZombieSmallList().back()->transform();
  EXPECT_NEAR((newcomer->rotation() * Vector3(0.0f, 1.0f, 0.0f)).y, 1.0f, 1e-3f);
}

TEST_F(HumanTest, TheLeadersTouchKillsAHumanAndATriggerOnlyCountsTheLeader) {
  BuildPopulation();
  HumanBehavior* h = SpawnHuman(Vector3(0.0f, 0.0f, 4.0f));
  h->physicsSteeringAgentRef->SetEnabled(false);
  // Drives the leader forward into the human at z = 4. There is no zombie yet, so a horde of one
  // afterwards is the converted human.
  level->touch = Vector3(0.0f, 1.0f, 0.0f);
  RunFor(1.5);
  EXPECT_FALSE(h->gameObject()->activeSelf());
  EXPECT_EQ(Horde(), 1u);

  // A zombie meeting a human only through a trigger does not eat it; the leader does.
  HumanBehavior* other = SpawnHuman(Vector3(20.0f, 0.0f, 20.0f));
  Zombie* z = Spawn(Vector3(-20.0f, 0.0f, -20.0f));
  // The callback is called by hand with the two standing far apart, so no real contact can kill
  // the human and hide the result.
  other->OnTriggerEnter(z->GetComponent<engine::Collider>());
  EXPECT_TRUE(other->gameObject()->activeSelf());
  other->OnTriggerEnter(rozidor->GetComponent<engine::Collider>());
  EXPECT_FALSE(other->gameObject()->activeSelf());
}

TEST_F(HumanTest, AHumanDiesOnceWhateverTouchesItInTheSameStep) {
  BuildPopulation();
  HumanBehavior* h = SpawnHuman(Vector3(30.0f, 0.0f, 30.0f));
  Zombie* a = Spawn(Vector3(-20.0f, 0.0f, -20.0f));
  Zombie* b = Spawn(Vector3(-22.0f, 0.0f, -20.0f));
  // Three contacts follow each other with no frame between them, so the human must be marked dead
  // within the first call. The horde of 3 is a, b and a single convert.
  h->OnCollisionEnter(ContactWith(a->gameObject()));
  h->OnCollisionEnter(ContactWith(b->gameObject()));
  h->OnCollisionEnter(ContactWith(rozidor));
  EXPECT_EQ(Horde(), 3u);
  EXPECT_EQ(missions->Count(IDMission::KILL_HUMAN), 1);
  EXPECT_EQ(humans->numberSpawned, 0);
}

TEST_F(HumanTest, AHumanKilledInAnotherMissionStillBecomesAZombieButCountsNothing) {
  PlayLevel(kBuildingLevel);
  BuildPopulation();
  HumanBehavior* h = SpawnHuman(Vector3(30.0f, 0.0f, 30.0f));
  h->OnCollisionEnter(ContactWith(rozidor));
  // The conversion does not depend on the mission: the horde grows although no event is recorded.
  EXPECT_EQ(Horde(), 1u);
  EXPECT_TRUE(missions->events.empty());
}

TEST_F(HumanTest, APooledHumanReusedAfterDyingStunnedComesBackWalkingWholeAndUnstunned) {
  BuildPopulation({}, 1);
  humans->SpawnOneToBeBlown(Vector3(30.0f, 0.0f, 30.0f), Vector3(2.0f, 0.0f, 0.0f),
                            engine::Math::Identity());
  HumanBehavior* h = Humans(true).at(0);
  RunFor(0.3);  // still in its first, untouchable second: trigger, kinematic
  ASSERT_TRUE(h->colliderRef->isTrigger());
  // Sent back to the pool in the middle of its flight, with the trigger, the kinematic body, the
  // blown animation and the disabled steering still set. Reuse has to undo each of these, or the
  // next human would stand still or be untouchable.
  h->DespawnOutSideCameraView();
  EXPECT_EQ(humans->numberSpawned, 0);  // a blown human was never counted

  HumanBehavior* again = SpawnHuman(Vector3(-30.0f, 0.0f, 30.0f));
  ASSERT_EQ(again, h);  // the same pooled object
  EXPECT_TRUE(again->isNormal);
  EXPECT_TRUE(again->isReadyToTouch);
  EXPECT_FALSE(again->hasTouched());
  EXPECT_FALSE(again->colliderRef->isTrigger());
  EXPECT_FALSE(again->bodyRef->isKinematic());
  EXPECT_TRUE(again->physicsSteeringAgentRef->enabled());
  EXPECT_FALSE(again->anim->GetBool("isBlown"));
  EXPECT_FALSE(again->starStun->activeSelf());
  RunFor(1.0);
  const Vector3 p = again->transform()->position();
  EXPECT_GT(GroundDistance(p, Vector3(-30.0f, 0.0f, 30.0f)), 1.0f);  // it walks
  EXPECT_NEAR(p.y, 0.0f, 0.1f);
}

// Walking, or lying stunned where it was thrown, a human keeps to the ground's top without a
// contact there: exactly on it, not sunk into it by a contact's slack.
TEST_F(HumanTest, WalkingAndStunnedHumansKeepToTheGroundsTopWithoutAContact) {
  BuildPopulation();
  const engine::Collider* ground =
      engine::GameObject::FindWithTag(Tag::TAG_Ground)->GetComponent<engine::Collider>();
  HumanBehavior* walker = SpawnHuman(Vector3(30.0f, 0.0f, 30.0f));
  humans->SpawnOneToBeBlown(Vector3(-30.0f, 0.0f, 30.0f), Vector3(3.0f, 0.0f, 0.0f),
                            engine::Math::Identity());
  HumanBehavior* blown = Humans(true).at(0);
  RunFor(2.0);
  EXPECT_GT(GroundDistance(walker->transform()->position(), Vector3(30.0f, 0.0f, 30.0f)), 1.0f);
  // The second argument is a displacement from the start, not a landing point: x = -30 + 3 = -27.
  EXPECT_NEAR(GroundDistance(blown->transform()->position(), Vector3(-27.0f, 0.0f, 30.0f)), 0.0f,
              1e-3f);
  for (HumanBehavior* h : {walker, blown}) {
    EXPECT_EQ(h->bodyRef->floor(), ground);
    // Compared without a tolerance, since a contact's slack would be small enough to slip through
    // a near check.
    EXPECT_EQ(h->transform()->position().y, 0.0f);
    EXPECT_EQ(h->bodyRef->velocity().y, 0.0f);
  }
}

TEST_F(HumanTest, ABlownHumanFliesOutIsUntouchableForASecondAndShowsStarsAfterTwoAndAHalf) {
  BuildPopulation();
  humans->SpawnOneToBeBlown(Vector3(30.0f, 3.0f, 30.0f), Vector3(3.0f, 0.0f, 0.0f),
                            engine::Math::Identity());
  HumanBehavior* h = Humans(true).at(0);
  EXPECT_FLOAT_EQ(h->transform()->position().y, 0.0f);  // a wreck's height does not carry over
  EXPECT_FALSE(h->physicsSteeringAgentRef->enabled());
  EXPECT_TRUE(h->anim->GetBool("isBlown"));
  Zombie* z = Spawn(Vector3(-20.0f, 0.0f, -20.0f));
  // By 0.9 s the flight is over and the human lies at x = 30 + 3 = 33, but its untouchable second
  // is still running, so the zombie's contact is ignored.
  RunFor(0.9);
  h->OnCollisionEnter(ContactWith(z->gameObject()));
  EXPECT_TRUE(h->gameObject()->activeSelf());
  EXPECT_NEAR(GroundDistance(h->transform()->position(), Vector3(33.0f, 0.0f, 30.0f)), 0.0f, 1e-3f);
  EXPECT_FALSE(h->starStun->activeSelf());
  // Now 1.1 s after the throw: solid and dynamic again.
  RunFor(0.2);
  EXPECT_FALSE(h->colliderRef->isTrigger());
  EXPECT_FALSE(h->bodyRef->isKinematic());
  // Now 2.6 s, just past the moment the stars appear. The same contact that was ignored before now
  // converts it.
  RunFor(1.5);
  EXPECT_TRUE(h->starStun->activeSelf());
  h->OnCollisionEnter(ContactWith(z->gameObject()));
  EXPECT_FALSE(h->gameObject()->activeSelf());
  EXPECT_EQ(Horde(), 2u);
}

TEST_F(HumanTest, BlownHumansLandEvenlyOnTheCircleFromFortyFiveDegreesOnePerStep) {
  const float d = 0.017453292f;
  // Index 1 of 3 lands at 1 × 360 / 3 + 45 = 165 degrees.
  const Vector3 at165 = SpawnerLevelHuman::CalculatePosition(1, 3, 2.0f);
  EXPECT_NEAR(at165.x, 2.0f * std::cos(165.0f * d), 1e-5f);
  EXPECT_NEAR(at165.z, 2.0f * std::sin(165.0f * d), 1e-5f);
  // Index 0 adds no step, so the first human lands at 45 degrees whatever the number.
  for (int n : {1, 4, 7}) {
    const Vector3 first = SpawnerLevelHuman::CalculatePosition(0, n, 3.0f);
    EXPECT_NEAR(first.x, 3.0f * std::cos(45.0f * d), 1e-5f);
    EXPECT_NEAR(first.z, 3.0f * std::sin(45.0f * d), 1e-5f);
  }
  // 360 / 7 truncates to 51 per step: the third lands at 2 × 360 / 7 = 102 (not 102.86) + 45.
  const Vector3 third = SpawnerLevelHuman::CalculatePosition(2, 7, 1.0f);
  EXPECT_NEAR(std::atan2(third.z, third.x) / d, 147.0f, 1e-3f);

  BuildPopulation();
  humans->CloneNHuman(4, Vector3(30.0f, 0.0f, 30.0f), 2.5f);
  // The first human comes out within the call itself; the other three follow in later physics
  // steps.
  EXPECT_EQ(Humans(true).size(), 1u);
  RunFor(0.03);  // one or two physics steps
  EXPECT_LE(Humans(true).size(), 3u);
  RunFor(0.1);
  EXPECT_EQ(Humans(true).size(), 4u);
  RunFor(1.0);
  for (HumanBehavior* h : Humans(true))
    EXPECT_NEAR(GroundDistance(h->transform()->position(), Vector3(30.0f, 0.0f, 30.0f)), 2.5f,
                0.05f);
  EXPECT_EQ(humans->numberSpawned, 0);
}

// The leader stays at the origin; spawn points at chosen squared distances.
TEST_F(HumanTest, AtSquaredDistanceFiveHundredOnlyTheFirstNearSpawnsComeAndTheyAreFive) {
  DifficultHandler::Instance()->SpawnHumanRate = 12.9f;
  // Exactly on the limit between the two kinds of spawn: the first near spawns accept a squared
  // distance of 500, the respawn does not.
  BuildPopulation({Vector3(0.0f, 0.0f, std::sqrt(500.0f))});
  HoldLeader();
  EXPECT_EQ(humans->numberToSpawn, 12);
  EXPECT_FLOAT_EQ(humans->waitSpawnTime, 0.2f);
  // Shorter than the 0.2 s wait, so the five are there before a respawn could have been due.
  RunFor(0.1);
  EXPECT_EQ(Humans(false).size(), 5u);
  RunFor(2.0);  // the respawn wants more than 500
  EXPECT_EQ(humans->numberSpawned, 5);
}

TEST_F(HumanTest, AtTwentyFiveNothingComesAndAtFortyFiveHundredOnlyTheRespawnDoes) {
  DifficultHandler::Instance()->SpawnHumanRate = 3.0f;
  BuildPopulation({Vector3(5.0f, 0.0f, 0.0f), Vector3(-std::sqrt(4500.0f), 0.0f, 0.0f)});
  HoldLeader();
  // Ends before the first respawn attempt at about 0.2 s, so a human seen here would have come
  // from the first near spawns.
  RunFor(0.15);
  EXPECT_EQ(humans->numberSpawned, 0);  // 25 is not above 25, 4500 is not within 500
  RunFor(5.0);
  EXPECT_EQ(humans->numberSpawned, 3);
  // The far point is at x = -67.1 and the near one at 5, so x tells which point a human came from.
  for (HumanBehavior* h : Humans(false)) EXPECT_LT(h->transform()->position().x, -60.0f);
}

TEST_F(HumanTest, TheRespawnAddsOneHumanAboutEveryFifthOfASecondUpToTheTruncatedRate) {
  DifficultHandler::Instance()->SpawnHumanRate = 12.9f;
  // Both points have a squared distance of 1600, too far for the first near spawns, so the count
  // follows the respawn's timing alone.
  BuildPopulation({Vector3(40.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -40.0f)}, 20);
  RunFor(1.0);  // attempts at about 0.2, 0.42, 0.64, 0.86 s
  EXPECT_EQ(humans->numberSpawned, 4);
  RunFor(5.0);
  EXPECT_EQ(humans->numberSpawned, 12);
  // Blown humans come on top and do not hold the respawn back.
  humans->CloneNHuman(3, Vector3(0.0f, 0.0f, 30.0f), 2.0f);
  RunFor(1.0);
  EXPECT_EQ(Humans(false).size(), 12u);
  EXPECT_EQ(Humans(true).size(), 3u);
  // One eaten: the spawner brings one more.
  Humans(false).front()->OnCollisionEnter(ContactWith(rozidor));
  // Eating a counted human frees one place below the limit of 12, and half a second is enough for
  // at least one more attempt.
  EXPECT_EQ(humans->numberSpawned, 11);
  RunFor(0.5);
  EXPECT_EQ(humans->numberSpawned, 12);
}

TEST_F(HumanTest, ASpawnerWithoutSpawnPointsOrLeaderWarnsAndSpawnsNothing) {
  std::vector<std::string> warnings;
  engine::Debug::SetSink([&](engine::LogType type, const std::string& line) {
    if (type == engine::LogType::Warning) warnings.push_back(line);
    // Errors still go to the fixture's list while this sink is set; warnings are kept apart to be
    // counted.
    if (type == engine::LogType::Error) errors.push_back(line);
  });
  DifficultHandler::Instance()->SpawnHumanRate = 5.0f;
  BuildPopulation();
  // Both the points and the leader are missing, yet the first warning names the points: they are
  // checked before the leader.
  humans->rozidorVudu = nullptr;
  RunFor(2.0);
  EXPECT_EQ(humans->numberSpawned, 0);
  ASSERT_EQ(warnings.size(), 1u);  // once, not every cycle
  EXPECT_NE(warnings[0].find("no spawn points"), std::string::npos);
  // Adding a point while the spawner runs gets it past the first check, so the missing leader is
  // reported next, also once.
  humans->positionList.emplace_back(
      PopulationPrefabs::MakeSpawnPoint("P", Vector3(40, 0, 0), nullptr));
  RunFor(1.0);
  EXPECT_EQ(humans->numberSpawned, 0);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find("without the leader"), std::string::npos);
}
