// Mission points: the escape truck's and the cannon's cycles, what they count, the special-level
// switch and the closest-point indicators.
#include "WorldFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RichText.h"
#include "game/foundation/IDMission.h"
#include "game/foundation/ObserverListener.h"
#include "game/progress/LevelHandler.h"
#include "game/world/CanonPoint.h"
#include "game/world/ClosetIndicatorTargetFinder.h"
#include "game/world/EscapePoint.h"
#include "game/world/SpecialMissionTargetManager.h"

namespace {

// Sums the reported amounts per mission id. Reading an id that was not reported gives 0, because
// the map's operator[] creates the entry, so a test can check a mission for "nothing counted"
// directly.
struct MissionCounter {
  std::map<int16_t, int> counts;
  void On(int16_t mission, int16_t amount) { counts[mission] += amount; }
};

}  // namespace

class MissionPointTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    PlayLevel(9);
    ObserverListener::Instance()->OnMissionExecute.Subscribe(&counter, &MissionCounter::On);
  }
  // The hub was given the address of a plain member of this fixture, so the subscription has to
  // end before the fixture is destroyed. It is taken back first, ahead of the base class tearing
  // the world down.
  void TearDown() override {
    ObserverListener::Instance()->OnMissionExecute.Unsubscribe(&counter, &MissionCounter::On);
    WorldTest::TearDown();
  }
  static void PlayLevel(int16_t id) { DataInGameHandler::Instance()->SetIDLevelToPlay(id); }

  static engine::GameObject* PointObject(const std::string& name, Vector3 at) {
    engine::GameObject* go = Box(Tag::TAG_Collect_Mission, at, Vector3(4.0f, 2.0f, 4.0f), true);
    go->name = name;
    return go;
  }
  static engine::RichText* StatusText(engine::GameObject* point) {
    return engine::GameObject::Create("Status", point->transform())
        ->AddComponent<engine::RichText>();
  }
  // A truck parked at `at` that drives 20 units along +x; 8 figures and one text anchor.
  EscapePoint* Truck(Vector3 at) {
    engine::GameObject* go = PointObject("Truck", at);
    auto* truck = go->AddComponent<EscapePoint>();
    truck->textStatus = StatusText(go);
    truck->escapeVehicle = engine::GameObject::Create("Vehicle", go->transform())->transform();
    // Created without a parent, unlike the vehicle: the goal is a fixed world position and does
    // not shift when something under the truck moves.
    truck->escapeTargetPoint = engine::GameObject::Create("Target")->transform();
    truck->escapeTargetPoint->SetPosition(at + Vector3(20.0f, 0.0f, 0.0f));
    // Eight figures stand for a load of twenty, so the number shown is load × 8 / 20 with the
    // fraction dropped.
    for (int i = 0; i < 8; ++i)
      truck->zombieList.push_back(engine::GameObject::Create("Figure", go->transform()));
    truck->textPosList.push_back(go->transform());
    return truck;
  }
  CanonPoint* Cannon(Vector3 at) {
    engine::GameObject* go = PointObject("Cannon", at);
    auto* cannon = go->AddComponent<CanonPoint>();
    cannon->tmpStatus = StatusText(go);
    cannon->canonAnimation =
        go->AddComponent<engine::Animator>(CanonPoint::MakeAnimatorController());
    cannon->airCraft = engine::GameObject::Create("Aircraft", go->transform());
    cannon->airCraftTargeting =
        engine::GameObject::Create("Targeting", cannon->airCraft->transform());
    // The prefab builds nothing: the tests look only at how often an effect named "Explosion" was
    // played.
    cannon->bodyExplosionBig = engine::Prefab("Explosion", [](engine::GameObject&) {});
    return cannon;
  }
  // Adds up each figure's own active flag, true counting as 1. Call it after a load has been
  // taken, since it reads the state as it is at that moment.
  static int FiguresShown(const EscapePoint* t) {
    int n = 0;
    for (const engine::GameObject* f : t->zombieList) n += f->activeSelf();
    return n;
  }
  // Offers the point a zombie every frame until `n` were taken; returns the seconds it took.
  static double Feed(CollectMissionGeneral* point, int n) {
    // The loop's step is Frames(1), and `continue` runs it too, so a frame passes after a refusal
    // as well as after a zombie taken. The point may therefore still be busy with the last one
    // when this returns, and callers wait out the loading time before they offer another. n
    // zombies take n - 1 waits: 19 at 0.1 s give about 1.8 s.
    const double start = engine::Time::time;
    for (int taken = 0; taken < n; Frames(1)) {
      if (point->IsBusy()) continue;
      point->ReceiveZombie();
      ++taken;
    }
    return engine::Time::time - start;
  }
  static std::string Text(const engine::RichText* t) { return t->text; }

  MissionCounter counter;
};

TEST_F(MissionPointTest, TruckTakesAZombieEveryTenthOfASecondAndShowsItsLoad) {
  BuildLevel();
  EscapePoint* truck = Truck(Vector3(10.0f, 0.0f, 0.0f));
  Frames(1);
  EXPECT_EQ(Text(truck->textStatus), "Zombie's\ntruck");
  truck->ReceiveZombie();
  // Loading and being away both make the truck busy; isTransporting() tells them apart and is true
  // just for the second.
  EXPECT_TRUE(truck->IsBusy());
  EXPECT_FALSE(truck->isTransporting());
  RunFor(0.08);
  EXPECT_TRUE(truck->IsBusy());  // still loading: a zombie arriving now stays in the horde
  RunFor(0.02);
  EXPECT_FALSE(truck->IsBusy());

  Feed(truck, 4);                     // 5 loaded
  EXPECT_EQ(FiguresShown(truck), 2);  // 5 × 8 / 20
  Feed(truck, 14);
  // Feed returns while the last zombie is still loading; this lets it finish.
  RunFor(0.1);
  EXPECT_EQ(truck->zombieCapacity(), 19);
  // 19 × 8 / 20 = 7.6, cut down to 7, so the eighth figure stays hidden at 19.
  EXPECT_EQ(FiguresShown(truck), 7);
  // One load report per zombie taken, each holding the new load and the limit.
  ASSERT_EQ(feedback->truckLoads.size(), 19u);
  EXPECT_EQ(feedback->truckLoads.front(), std::make_pair(1, 20));
  EXPECT_EQ(feedback->truckLoads.back(), std::make_pair(19, 20));
  EXPECT_EQ(feedback->truckLeavings, 0);
  // Zombies count for the mission as they are loaded, before the truck has left.
  EXPECT_EQ(counter.counts[IDMission::REALSE_ZOMBIE], 19);
}

TEST_F(MissionPointTest, TwentiethZombieSendsTheTruckAwayForThirtySecondsWithItsCount) {
  BuildLevel();
  EscapePoint* truck = Truck(Vector3(10.0f, 0.0f, 0.0f));
  Frames(1);
  const Vector3 parked = truck->escapeVehicle->position();
  const double took = Feed(truck, 19);
  EXPECT_NEAR(took, 18 * 0.1, 0.05);  // 19 zombies, 0.1 s apart
  // Without this pause the 20th would meet a truck that is still loading and be refused, and the
  // departure would not start.
  RunFor(0.1);

  truck->ReceiveZombie();  // the 20th
  const double left = engine::Time::time;
  EXPECT_EQ(counter.counts[IDMission::REALSE_ZOMBIE], 20);
  EXPECT_TRUE(truck->isTransporting());
  EXPECT_TRUE(truck->IsBusy());
  // zombieCapacity() is the current load, not the limit of 20: it falls to 0 the moment the truck
  // leaves.
  EXPECT_EQ(truck->zombieCapacity(), 0);
  EXPECT_EQ(FiguresShown(truck), 7);  // no figure update on departure
  // The 20th zombie is reported as a departure instead of a load, so the list of loads stays at
  // 19.
  EXPECT_EQ(feedback->truckLoads.size(), 19u);
  EXPECT_EQ(feedback->truckLeavings, 1);
  EXPECT_EQ(Text(truck->textStatus), "Return in:\n30");

  RunFor(2.5);
  EXPECT_NEAR(truck->escapeVehicle->position().x, parked.x + 10.0f, 0.2f);  // linear, 5 s
  RunFor(2.6);
  EXPECT_NEAR(truck->escapeVehicle->position().x, parked.x + 20.0f, 1e-3f);
  // 5.1 s after leaving, five whole seconds are gone: 30 - 5 = 25. By the same count the text
  // reads 1 at 29.95 s.
  EXPECT_EQ(Text(truck->textStatus), "Return in:\n25");

  truck->ReceiveZombie();  // refused while away
  EXPECT_EQ(counter.counts[IDMission::REALSE_ZOMBIE], 20);

  std::vector<std::string> seen;
  // Stops just short of the 30 s, so that the last countdown text and the still absent truck can
  // be checked before the return. A text is stored when it differs from the one before it.
  while (engine::Time::time - left < 29.95) {
    Frames(1);
    if (seen.empty() || seen.back() != Text(truck->textStatus))
      seen.push_back(Text(truck->textStatus));
  }
  EXPECT_TRUE(truck->isTransporting());
  EXPECT_EQ(seen.back(), "Return in:\n1");
  RunFor(0.1);
  EXPECT_FALSE(truck->IsBusy());
  EXPECT_EQ(Text(truck->textStatus), "Zombie's\ntruck");
  EXPECT_EQ(FiguresShown(truck), 0);
  // The vehicle stands at its parking position again as soon as the truck accepts zombies.
  EXPECT_NEAR(glm::distance(truck->escapeVehicle->position(), parked), 0.0f, 1e-4f);
  truck->ReceiveZombie();
  // The load starts again from 1 while the mission's total runs on, from 20 to 21.
  EXPECT_EQ(truck->zombieCapacity(), 1);
  EXPECT_EQ(counter.counts[IDMission::REALSE_ZOMBIE], 21);
}

TEST_F(MissionPointTest, FullLoadsCountOnlyForTheLevelsActiveMission) {
  struct Case {
    int16_t level;
    int rescue, plane;
  };
  BuildLevel();
  // Level 9 releases zombies, level 19 shoots the plane, level 5 is neither.
  for (const Case c : {Case{9, 40, 0}, Case{19, 0, 2}, Case{5, 0, 0}}) {
    SCOPED_TRACE(c.level);
    // The level is chosen before the case's cannon exists, and the counts are emptied so that no
    // case inherits the sums of the one before.
    PlayLevel(c.level);
    counter.counts.clear();
    CanonPoint* cannon = Cannon(Vector3(0.0f, 0.0f, 20.0f));
    Frames(1);
    Feed(cannon, 20);
    // The 20th zombie fires the cannon, which then refuses zombies for 10 s. Two full loads give 2
    // × 20 = 40 released zombies on level 9, or 2 planes on level 19.
    RunFor(10.1);
    Feed(cannon, 20);
    EXPECT_EQ(counter.counts[IDMission::REALSE_ZOMBIE], c.rescue);
    EXPECT_EQ(counter.counts[IDMission::BLOWN_PLANE], c.plane);
    // The old cannon goes, and a frame passes, before the next case puts another in the same
    // place.
    engine::Object::Destroy(cannon->gameObject());
    Frames(1);
  }
}

TEST_F(MissionPointTest, CannonShootsTheAircraftDownAndReloadsForTenSeconds) {
  // Blown planes count on level 19; on the fixture's default level 9 the count below would stay 0.
  PlayLevel(19);
  BuildLevel();
  CanonPoint* cannon = Cannon(Vector3(100.0f, 0.0f, 50.0f));
  Frames(1);
  EXPECT_EQ(Text(cannon->tmpStatus), "Ammo:\n<color=#00FF00>0/20</color>");
  EXPECT_FALSE(cannon->airCraft->activeSelf());
  const double took = Feed(cannon, 19);
  // The cannon loads half as fast as the truck: 18 waits of 0.2 s, 3.6 s in all.
  EXPECT_NEAR(took, 18 * 0.2, 0.05);
  EXPECT_EQ(Text(cannon->tmpStatus), "Ammo:\n<color=#00FF00>19/20</color>");
  RunFor(0.2);

  cannon->ReceiveZombie();
  const double fired = engine::Time::time;
  // The plane is counted at the shot itself, about 1.5 s before it is seen to explode.
  EXPECT_EQ(counter.counts[IDMission::BLOWN_PLANE], 1);
  EXPECT_EQ(Text(cannon->tmpStatus), "\n<color=#00CDFF> Aiming...</color>");
  ASSERT_TRUE(cannon->airCraft->activeSelf());
  EXPECT_FALSE(cannon->airCraftTargeting->activeSelf());
  EXPECT_NEAR(cannon->startPlanePos.y, 13.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(cannon->airCraft->transform()->position(), cannon->startPlanePos), 0.0f,
              1e-3f);

  // Runs to a moment measured from the shot, not from the previous check, so frame rounding does
  // not add up over the sequence.
  auto until = [&](double t) {
    while (engine::Time::time - fired < t) Frames(1);
  };
  // The plane reaches the middle point at about 0.75 s; the checks at 0.72 and 0.77 lie on either
  // side of that moment.
  until(0.72);
  EXPECT_FALSE(cannon->airCraftTargeting->activeSelf());
  until(0.77);  // at the middle point: fire
  EXPECT_TRUE(cannon->airCraftTargeting->activeSelf());
  EXPECT_EQ(Text(cannon->tmpStatus), "\n<color=#FF3100>Fire!</color>");
  EXPECT_EQ(cannon->canonAnimation->GetCurrentStateName(), "Fire");
  EXPECT_EQ(feedback->EffectCount("Explosion"), 0);
  until(1.52);  // at the end of the path: blown up
  EXPECT_FALSE(cannon->airCraft->activeSelf());
  EXPECT_EQ(feedback->EffectCount("Explosion"), 1);
  // The explosion leaves the text alone: "Fire!" stays until the reloading text takes over, some
  // time before 2.32 s.
  EXPECT_EQ(Text(cannon->tmpStatus), "\n<color=#FF3100>Fire!</color>");
  until(2.32);
  EXPECT_EQ(Text(cannon->tmpStatus), "\n<color=#00FF00>Reloading....</color>");
  // The 10 s run from the shot, so the flight and the texts are part of the reload and do not
  // lengthen it.
  until(9.95);
  EXPECT_TRUE(cannon->IsBusy());
  until(10.05);
  EXPECT_FALSE(cannon->IsBusy());
  EXPECT_EQ(Text(cannon->tmpStatus), "Ammo:\n<color=#00FF00>0/20</color>");
}

TEST_F(MissionPointTest, AircraftPathIsTheDrawnOffsetsAroundTheCannon) {
  Vector3 s, m, e;
  // The offsets from the cannon here are (-12, 13, -16), (12, 13, 6) and (-5.5, 13, 6). In both
  // cases of this test the first number passed is the z offset of the middle and the end, while
  // the start lies 16 behind the cannon.
  CanonPoint::PlanePath(Vector3(100.0f, 0.0f, 50.0f), 6, 0, s, m, e);
  EXPECT_EQ(s, Vector3(88.0f, 13.0f, 34.0f));
  EXPECT_EQ(m, Vector3(112.0f, 13.0f, 56.0f));
  EXPECT_EQ(e, Vector3(94.5f, 13.0f, 56.0f));
  CanonPoint::PlanePath(Vector3(0.0f), 0, 1, s, m, e);
  EXPECT_EQ(s, Vector3(-10.0f, 13.0f, -16.0f));
  EXPECT_EQ(m, Vector3(-12.0f, 13.0f, 0.0f));
  EXPECT_EQ(e, Vector3(4.0f, 13.0f, 0.0f));
}

TEST_F(MissionPointTest, TwoZombiesTouchingTheTruckInOneStepLoadOneAndLeaveTheOther) {
  BuildLevel();
  EscapePoint* truck = Truck(Vector3(10.0f, 0.0f, 0.0f));
  Zombie* a = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  Zombie* b = Spawn(Vector3(2.0f, 0.0f, 10.0f));
  Frames(1);
  // The touches are handed over by direct calls with no frame in between, so the second zombie
  // surely arrives while the truck is still loading the first.
  a->OnTriggerEnter(truck->GetComponent<engine::Collider>());
  b->OnTriggerEnter(truck->GetComponent<engine::Collider>());
  EXPECT_FALSE(a->gameObject()->activeSelf());  // back in the pool
  EXPECT_TRUE(b->gameObject()->activeSelf());   // refused: the truck is loading
  EXPECT_EQ(truck->zombieCapacity(), 1);
  EXPECT_EQ(spawner->getZombieSmallList().size(), 1u);
}

TEST_F(MissionPointTest, SpecialLevelsSwapBarriersForMissionPoints) {
  struct Case {
    int16_t level;
    bool special;
  };
  for (const Case c : {Case{9, true}, Case{19, true}, Case{5, false}, Case{0, false}}) {
    SCOPED_TRACE(c.level);
    PlayLevel(c.level);
    engine::GameObject* barrier = engine::GameObject::Create("Barrier");
    engine::GameObject* point = engine::GameObject::Create("Point");
    engine::GameObject* host = engine::GameObject::Create("Manager");
    // The host is inactive while the lists are filled, so the manager is switched on with its
    // lists complete. Adding it to an active object could run its start-up code on empty lists.
    host->SetActive(false);
    auto* manager = host->AddComponent<SpecialMissionTargetManager>();
    manager->barrierList = {barrier};
    manager->specialMissionList = {point};
    host->SetActive(true);
    // Checked without running a frame: the switch has to happen during activation.
    EXPECT_EQ(barrier->activeSelf(), !c.special);
    EXPECT_EQ(point->activeSelf(), c.special);
  }
}

class IndicatorTest : public MissionPointTest {
 protected:
  // Four trucks along +x at 10, 20, 30, 40; the finder over them, started.
  void Build(int16_t level) {
    PlayLevel(level);
    BuildLevel();
    leader->SetEnabled(false);  // he stays where the test puts him
    // Disabling the controller ends the steering; a kinematic body is also left alone by forces
    // and collisions, so the distances to the trucks stay exact.
    leader->playerRozidorBody->SetIsKinematic(true);
    engine::GameObject* host = engine::GameObject::Create("Finder");
    // As with the mission target manager, the finder is woken once its list is complete.
    host->SetActive(false);
    finder = host->AddComponent<ClosetIndicatorTargetFinder>();
    for (int i = 0; i < 4; ++i) {
      EscapePoint* t = Truck(Vector3(10.0f * float(i + 1), 0.0f, 0.0f));
      t->indicator = engine::GameObject::Create("Indicator");
      t->indicator->SetActive(false);
      trucks.push_back(t);
      finder->specialList.push_back(t->transform());
    }
    host->SetActive(true);
    Frames(1);
  }
  // One digit per truck in order of x, '1' for a visible arrow: "1110" means the trucks at 10, 20
  // and 30.
  std::string Shown() const {
    std::string s;
    for (const EscapePoint* t : trucks) s += t->indicator->activeSelf() ? '1' : '0';
    return s;
  }
  // Loads 19, waits for the last to finish, then sends the 20th. This takes about 1.9 s, so four
  // trucks sent off in a row are all still away when the last leaves, none having had its 30 s.
  void SendAway(EscapePoint* t) {
    Feed(t, 19);
    RunFor(0.1);
    t->ReceiveZombie();
  }
  ClosetIndicatorTargetFinder* finder = nullptr;
  std::vector<EscapePoint*> trucks;
};

TEST_F(IndicatorTest, IndicatorsFollowTheClosestFreePointsOncePerSecond) {
  Build(9);
  // The first pass comes a second after the start, so no arrow is visible yet.
  EXPECT_EQ(Shown(), "0000");
  RunFor(1.05);
  // At most three arrows are visible, and here the farthest of the four trucks goes without.
  EXPECT_EQ(Shown(), "1110");
  EXPECT_EQ(finder->indexClosest1, 0);
  EXPECT_NEAR(finder->distanceClosest1, 100.0f, 0.01f);  // squared, the leader hovers at 0.05

  rozidor->transform()->SetPosition(Vector3(45.0f, 0.0f, 0.0f));
  // Called directly to avoid waiting for the next pass. From x = 45 the trucks are 35, 25, 15 and
  // 5 away, so index 3 is the closest and index 0 drops out.
  finder->FindClosest();
  EXPECT_EQ(Shown(), "0111");
  EXPECT_EQ(finder->indexClosest1, 3);

  SendAway(trucks[3]);  // the closest drives off: the next free one takes its arrow
  finder->FindClosest();
  EXPECT_EQ(Shown(), "1110");
  SendAway(trucks[2]);
  SendAway(trucks[1]);
  finder->FindClosest();
  EXPECT_EQ(Shown(), "1000");  // one free point still gets its arrow
  SendAway(trucks[0]);
  finder->FindClosest();
  EXPECT_EQ(Shown(), "0000");  // none left: no arrow
}

TEST_F(IndicatorTest, OrdinaryLevelRunsNoIndicatorPass) {
  Build(5);
  // Long enough for two passes if they ran on this level.
  RunFor(2.1);
  EXPECT_EQ(Shown(), "0000");
}

TEST_F(MissionPointTest, ZombieWaitingInsideABusyTruckIsTakenOnceItIsReady) {
  BuildLevel();
  EscapePoint* truck = Truck(Vector3(30.0f, 0.0f, 0.0f));
  // Both walk into the truck in the same step: one is loaded, the other is refused and stays.
  Zombie* a = Spawn(Vector3(30.0f, 0.0f, 0.5f));
  Zombie* b = Spawn(Vector3(30.0f, 0.0f, -0.5f));
  // The zombies are placed inside the truck's box and the touch is left to the physics, unlike the
  // test that calls OnTriggerEnter itself.
  Frames(2);
  EXPECT_EQ(truck->zombieCapacity(), 1);
  // Exactly one of them was taken; which one depends on the order of the contacts, so the test
  // leaves it open.
  EXPECT_NE(a->gameObject()->activeSelf(), b->gameObject()->activeSelf());
  // Just over the 0.1 s of loading. The waiting zombie does not leave the box, so no new enter
  // event can be what loads it.
  RunFor(0.12);  // ready again: the one still standing in it is taken without a new touch
  EXPECT_EQ(truck->zombieCapacity(), 2);
  EXPECT_FALSE(a->gameObject()->activeSelf() || b->gameObject()->activeSelf());
  EXPECT_TRUE(spawner->getZombieSmallList().empty());
}
