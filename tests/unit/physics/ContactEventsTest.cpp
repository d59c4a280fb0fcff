/*
 * Drives the physics world through small scenes and checks which contact events each side
 * receives, in what order and how often. A scene is built from ground, balls or custom objects,
 * stepped a fixed number of times, and then the text logs filled by ContactLog are compared with
 * the expected entries. Events arrive during Steps, so a change made between steps shows up in the
 * logs only after the next one, while Physics::ContactPairCount can change at once. The scenes
 * cover landing and leaving, triggers, layers, disabling, destroying, and callbacks that change
 * the world while events are being delivered.
 */
#include <algorithm>

#include "PhysicsFixture.h"

using namespace engine;

namespace {
// Compares whole entries, so counting "CollisionEnter:b1" does not also count
// "CollisionEnter:b10".
int Count(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}
}  // namespace

TEST_F(PhysicsTest, FallingBodyLandsWithOneEnterAndLiftingItRaisesOneExit) {
  Log groundLog, ballLog;
  Ground(&groundLog);
  GameObject* ball = Ball(Vector3(0, 2.5f, 0), &ballLog);
  auto* balls = ball->GetComponent<ContactLog>();

  // At 0.02 s a step this is 2 s. The fall of 2 units takes about 0.64 s, or 32 steps, so the ball
  // then rests for more than 60 steps in which a second enter would show up in the logs.
  Steps(100);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);  // resting on the top face
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:ball"}));
  EXPECT_EQ(ballLog, (Log{"CollisionEnter:ground"}));
  // The ball fell 2 units: the ground comes at it from below at about sqrt(2 g h).
  EXPECT_NEAR(balls->last.relativeVelocity.y, 6.26f, 0.3f);
  EXPECT_NEAR(balls->last.point.y, 0.0f, 0.05f);
  EXPECT_EQ(balls->last.gameObject->name, "ground");
  // The ground has a collider but no Rigidbody, so the collision reports no body for it.
  EXPECT_EQ(balls->last.rigidbody, nullptr);
  EXPECT_EQ(Physics::ContactPairCount(), 1);

  auto* body = ball->GetComponent<Rigidbody>();
  // Gravity goes off before the move. Otherwise the ball would fall about 0.2 units in the ten
  // steps and miss the 1e-4 tolerance on its height below.
  body->SetUseGravity(false);
  ball->transform()->SetPosition(Vector3(0, 5, 0));
  Steps(10);
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:ball", "CollisionExit:ball"}));
  EXPECT_EQ(ballLog, (Log{"CollisionEnter:ground", "CollisionExit:ground"}));
  EXPECT_NEAR(ball->transform()->position().y, 5.0f, 1e-4f);
  EXPECT_EQ(Physics::ContactPairCount(), 0);
}

TEST_F(PhysicsTest, TriggerPairRaisesTriggerEventsButNoCollisionEvents) {
  Log zoneLog, ballLog;
  auto* zone = GameObject::Create("zone");
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize(Vector3(4, 1, 4));
  box->SetIsTrigger(true);
  zone->AddComponent<ContactLog>(&zoneLog);
  GameObject* ball = Ball(Vector3(0, 3, 0), &ballLog);

  Steps(60);  // falls 17 units: through the zone and out below it
  EXPECT_EQ(zoneLog, (Log{"TriggerEnter:ball", "TriggerExit:ball"}));
  EXPECT_EQ(ballLog, (Log{"TriggerEnter:zone", "TriggerExit:zone"}));
  // The trigger did not slow it: free fall over 1.2 s.
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -9.81f * 1.2f, 0.1f);
}

// Which pairs report, with both colliders overlapping from the start and no gravity.
struct PairCase {
  const char* name;
  int bodyA;  // 0: none (static), 1: dynamic, 2: kinematic
  int bodyB;
  bool triggerB;
  const char* expected;  // what A logs in its first step
};

// PhysicsTest derives from plain testing::Test, so the parameter support has to be mixed in
// through WithParamInterface.
class PairRules : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRules, PairReportsOnlyWithABodyAndSolidsNeedADynamicOne) {
  const PairCase& c = GetParam();
  Log logA, logB;
  auto make = [&](const char* name, Vector3 p, int body, bool trigger, Log* log) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(p);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(trigger);
    // A static object is one that gets no Rigidbody at all; kinematic and dynamic ones both get
    // one and differ only in the flag.
    if (body) {
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetUseGravity(false);
      rb->SetIsKinematic(body == 2);
    }
    go->AddComponent<ContactLog>(log);
  };
  make("a", Vector3(0, 0, 0), c.bodyA, false, &logA);
  make("b", Vector3(0.5f, 0, 0), c.bodyB, c.triggerB, &logB);
  Steps(1);
  // A case that expects silence must become a log without entries, because a log holding one empty
  // string would not equal it.
  Log expected = std::string(c.expected).empty() ? Log{} : Log{c.expected};
  EXPECT_EQ(logA, expected);
  // B must see the mirror image of what A saw: "TriggerEnter:b" is cut at the colon and becomes
  // "TriggerEnter:a". If A expects nothing, B must be silent too.
  Log expectedB;
  if (!expected.empty()) expectedB.push_back(expected[0].substr(0, expected[0].find(':')) + ":a");
  EXPECT_EQ(logB, expectedB);
}

// The final lambda names each instance after its case, so a new case needs a unique name made of
// letters and digits, as GoogleTest requires for test names.
INSTANTIATE_TEST_SUITE_P(
    Bodies, PairRules,
    ::testing::Values(PairCase{"DynamicStatic", 1, 0, false, "CollisionEnter:b"},
                      PairCase{"DynamicDynamic", 1, 1, false, "CollisionEnter:b"},
                      PairCase{"DynamicKinematic", 1, 2, false, "CollisionEnter:b"},
                      PairCase{"KinematicStatic", 2, 0, false, ""},
                      PairCase{"KinematicKinematic", 2, 2, false, ""},
                      PairCase{"StaticStatic", 0, 0, false, ""},
                      PairCase{"KinematicStaticTrigger", 2, 0, true, "TriggerEnter:b"},
                      PairCase{"StaticKinematicTrigger", 0, 2, true, "TriggerEnter:b"},
                      PairCase{"StaticStaticTrigger", 0, 0, true, ""}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LayersThatTheMatrixSeparatesNeverTouch) {
  Physics::IgnoreLayerCollision(8, 9);
  // Set as (8, 9) and read as (9, 8): the matrix is symmetric, and separating two layers leaves
  // each one's contact with itself alone.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
  Log groundLog, ballLog;
  Ground(&groundLog)->layer = 9;
  GameObject* ball = Ball(Vector3(0, 1, 0), &ballLog);
  ball->layer = 8;
  // One second of free fall is about 4.9 units, which takes the ball from 1 to about -3.9, well
  // past the limit of -3.
  Steps(50);
  EXPECT_LT(ball->transform()->position().y, -3.0f);  // fell through
  EXPECT_TRUE(groundLog.empty());
  EXPECT_TRUE(ballLog.empty());

  Runtime::Get().Reset();  // restores the matrix
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

TEST_F(PhysicsTest, LayerChangeEndsTheContactAtTheNextStep) {
  Physics::IgnoreLayerCollision(0, 12);
  Log groundLog, ballLog;
  Ground(&groundLog);
  GameObject* ball = Ball(Vector3(0, 0.5f, 0), &ballLog);
  // The ball is created exactly touching the ground, so a few steps are enough for the enter and
  // no fall has to be waited for.
  Steps(5);
  ASSERT_EQ(groundLog, (Log{"CollisionEnter:ball"}));
  ball->layer = 12;  // as a thrown zombie does
  Steps(1);
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:ball", "CollisionExit:ball"}));
  EXPECT_EQ(ballLog, (Log{"CollisionEnter:ground", "CollisionExit:ground"}));
  // With the ground now ignored the ball drops about 1.8 units in these 0.6 s, so it clearly
  // passes through the surface instead of resting on it.
  Steps(30);
  EXPECT_LT(ball->transform()->position().y, -0.5f);
  ball->layer = 0;
  ball->transform()->SetPosition(Vector3(0, 0.5f, 0));
  Steps(2);
  // The total covers the whole test: one enter from the start and one after the return to layer 0.
  EXPECT_EQ(Count(groundLog, "CollisionEnter:ball"), 2);
}

TEST_F(PhysicsTest, LayerChangeBackWithoutMovingTouchesAgain) {
  // Nothing moves, so only the layer change itself can find the pair again.
  Physics::IgnoreLayerCollision(0, 12);
  Log groundLog;
  Ground(&groundLog);
  GameObject* ball = Ball(Vector3(0, 0.5f, 0));
  // Without gravity the ball stays in place while layer 12 ignores the ground; otherwise it would
  // sink and the later contact could come from movement.
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(2);
  ASSERT_EQ(groundLog, (Log{"CollisionEnter:ball"}));
  ball->layer = 12;
  Steps(2);
  ball->layer = 0;
  Steps(2);
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:ball", "CollisionExit:ball", "CollisionEnter:ball"}));
  EXPECT_EQ(Physics::ContactPairCount(), 1);
}

TEST_F(PhysicsTest, ManyPairsEndingInAnyOrderLeaveTheOthersTouching) {
  // Enough pairs to grow the pair index several times, then removals spread over it.
  Log groundLog;
  Ground(&groundLog);
  std::vector<GameObject*> balls;
  // Rows of 18 balls, 1.05 apart. The diameter is 1, so neighbours never touch, and the grid runs
  // from -9 to 8.85 in x and to 7.8 in z, inside the ground's 10 units each way. That leaves
  // exactly one pair per ball, all with the ground.
  for (int i = 0; i < 300; ++i)
    balls.push_back(Ball(Vector3(-9.0f + (i % 18) * 1.05f, 0.5f, -9.0f + (i / 18) * 1.05f), nullptr,
                         "b" + std::to_string(i)));
  Steps(3);
  ASSERT_EQ(Physics::ContactPairCount(), 300);
  ASSERT_EQ(Count(groundLog, "CollisionEnter:b7"), 1);
  // Takes out balls 0, 3, up to 297, which is 100 of them, so 200 pairs must remain. The loop
  // below checks by name that only those 100 raised an exit.
  for (int i = 0; i < 300; i += 3) balls[static_cast<size_t>(i)]->SetActive(false);
  Steps(3);
  EXPECT_EQ(Physics::ContactPairCount(), 200);
  for (int i = 0; i < 300; ++i) {
    const std::string name = "b" + std::to_string(i);
    EXPECT_EQ(Count(groundLog, "CollisionEnter:" + name), 1) << name;
    EXPECT_EQ(Count(groundLog, "CollisionExit:" + name), i % 3 == 0 ? 1 : 0) << name;
  }
  for (int i = 0; i < 300; i += 3) balls[static_cast<size_t>(i)]->SetActive(true);
  Steps(3);
  EXPECT_EQ(Physics::ContactPairCount(), 300);
  // Ball 0 was switched off and on, so it enters twice; ball 1 was left alone and must keep its
  // single enter.
  EXPECT_EQ(Count(groundLog, "CollisionEnter:b0"), 2);
  EXPECT_EQ(Count(groundLog, "CollisionEnter:b1"), 1);
}

TEST_F(PhysicsTest, MatrixChangeAppliesToPairsAlreadyTouching) {
  Log groundLog;
  Ground(&groundLog);
  Ball(Vector3(0, 0.5f, 0));
  Steps(3);
  ASSERT_EQ(groundLog, (Log{"CollisionEnter:ball"}));
  // Both objects are on the default layer 0, so separating that layer from itself parts them.
  Physics::IgnoreLayerCollision(0, 0);
  Steps(1);
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:ball", "CollisionExit:ball"}));
}

TEST_F(PhysicsTest, DeactivatingAnObjectEndsItsContactsWithOneExit) {
  Log groundLog, ballLog;
  Ground(&groundLog);
  GameObject* ball = Ball(Vector3(0, 0.5f, 0), &ballLog);
  Steps(5);
  ASSERT_EQ(groundLog, (Log{"CollisionEnter:ball"}));

  ball->SetActive(false);
  // The pair is dropped at once, but its exit event waits for the next step, as the unchanged log
  // below shows.
  EXPECT_EQ(Physics::ContactPairCount(), 0);
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:ball"}));  // raised after the next step
  Steps(10);
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:ball", "CollisionExit:ball"}));
  EXPECT_EQ(ballLog, (Log{"CollisionEnter:ground"}));  // an inactive object hears nothing

  // Back from the pool: velocities were cleared, and it touches again.
  ball->transform()->SetPosition(Vector3(0, 0.5f, 0));
  ball->SetActive(true);
  EXPECT_EQ(ball->GetComponent<Rigidbody>()->velocity(), Vector3(0.0f));
  Steps(2);
  EXPECT_EQ(Count(groundLog, "CollisionEnter:ball"), 2);
  EXPECT_EQ(Count(ballLog, "CollisionEnter:ground"), 2);
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsOnBothSides) {
  Log groundLog, ballLog;
  Ground(&groundLog);
  GameObject* ball = Ball(Vector3(0, 0.5f, 0), &ballLog);
  Steps(5);
  // Only the collider goes off. The object itself stays active, so unlike a deactivated one it
  // still hears its own exit.
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  Steps(30);
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:ball", "CollisionExit:ball"}));
  EXPECT_EQ(ballLog, (Log{"CollisionEnter:ground", "CollisionExit:ground"}));
  EXPECT_LT(ball->transform()->position().y, -1.0f);  // a body without colliders falls freely
}

TEST_F(PhysicsTest, DestroyedColliderIsNeverNamedInALaterEvent) {
  Log groundLog;
  Ground(&groundLog);
  GameObject* ball = Ball(Vector3(0, 0.5f, 0));
  Steps(5);
  Object::Destroy(ball);
  Steps(5);  // freed at the end of the first frame
  // Destroying the ball gives the ground no exit at all, where deactivating it would. ContactLog
  // reads the other object's name, so an exit delivered after the ball was freed would touch a
  // dead object.
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:ball"}));
  EXPECT_EQ(Physics::ContactPairCount(), 0);
}

TEST_F(PhysicsTest, SwitchingToTriggerEndsTheSolidPairAndStartsATriggerPair) {
  Log groundLog;
  Ground(&groundLog);
  GameObject* ball = Ball(Vector3(0, 0.5f, 0));
  Steps(5);
  auto* body = ball->GetComponent<Rigidbody>();
  // Made kinematic first, because a trigger is not held up by the ground and a dynamic ball would
  // fall away. A kinematic body against a static collider still reports as a trigger, though not
  // as a solid.
  body->SetIsKinematic(true);
  ball->GetComponent<SphereCollider>()->SetIsTrigger(true);
  Steps(2);
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:ball", "CollisionExit:ball", "TriggerEnter:ball"}));
  body->SetIsKinematic(false);
  ball->GetComponent<SphereCollider>()->SetIsTrigger(false);
  Steps(2);
  EXPECT_EQ(groundLog.back(), "CollisionEnter:ball");
  EXPECT_EQ(Count(groundLog, "TriggerExit:ball"), 1);
}

TEST_F(PhysicsTest, CallbackThatDeactivatesOrDestroysTheOtherObjectIsSafe) {
  Log groundLog, log1, log2, log3;
  GameObject* ground = Ground(&groundLog);
  GameObject* b1 = Ball(Vector3(-2, 1, 0), &log1, "b1");
  GameObject* b2 = Ball(Vector3(0, 1, 0), &log2, "b2");
  GameObject* b3 = Ball(Vector3(2, 1, 0), &log3, "b3");
  // They land in the same step. The ground eats b2 and b3, and b1 knocks the ground out of
  // the world from its own handler.
  ground->GetComponent<ContactLog>()->onCollisionEnter = [](const Collision& c) {
    // b1 is spared so that its own handler can run and disable the ground while the same step's
    // events are still being delivered.
    if (c.gameObject->name == "b1") return;
    c.gameObject->SetActive(false);
    Object::Destroy(c.gameObject);
  };
  b1->GetComponent<ContactLog>()->onCollisionEnter = [ground](const Collision& c) {
    if (c.gameObject == ground) ground->GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Steps(40);
  // Each side saw a consistent story: never an exit without its enter.
  for (const Log* log : {&groundLog, &log1, &log2, &log3}) {
    for (const char* other : {"ground", "b1", "b2", "b3"}) {
      // The order in which the handlers run decides which events are still delivered, so only
      // limits are checked: at most one enter per pair, and no more exits than enters.
      int enters = Count(*log, std::string("CollisionEnter:") + other);
      int exits = Count(*log, std::string("CollisionExit:") + other);
      EXPECT_LE(exits, enters) << other;
      EXPECT_LE(enters, 1) << other;
    }
  }
  EXPECT_FALSE(groundLog.empty());
  EXPECT_EQ(Physics::ContactPairCount(), 0);
  (void)b2;
  (void)b3;
}

TEST_F(PhysicsTest, CallbackThatChangesTheWorldTakesEffectAtTheNextStep) {
  Log groundLog, ballLog;
  Ground(&groundLog);
  GameObject* ball = Ball(Vector3(0, 1, 0), &ballLog);
  Physics::IgnoreLayerCollision(0, 12);
  // Changes layer, body type, shape and collider count from inside the event. The layer alone ends
  // the contact, and neither the larger radius nor the new box may raise a second enter.
  ball->GetComponent<ContactLog>()->onCollisionEnter = [ball](const Collision&) {
    ball->layer = 12;
    ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
    ball->GetComponent<SphereCollider>()->SetRadius(1.0f);
    ball->AddComponent<BoxCollider>();
  };
  Steps(30);
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:ball", "CollisionExit:ball"}));
}

TEST_F(PhysicsTest, ChildColliderOfABodyReportsOnItsOwnAndTheBodysObject) {
  Log groundLog, bodyLog, childLog;
  Ground(&groundLog);
  auto* root = GameObject::Create("cart");
  root->transform()->SetPosition(Vector3(0, 2, 0));
  // The cart balances on a single sphere, so without frozen rotation it could tip over and bring
  // the box down onto the ground.
  root->AddComponent<Rigidbody>()->SetFreezeRotation(true);
  root->AddComponent<BoxCollider>()->SetSize(Vector3(2, 0.5f, 1));
  root->AddComponent<ContactLog>(&bodyLog);
  auto* wheel = GameObject::Create("wheel", root->transform());
  wheel->transform()->SetLocalPosition(Vector3(0, -0.75f, 0));
  wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
  wheel->AddComponent<ContactLog>(&childLog);

  Steps(100);
  // Only the wheel touches: it reports on the wheel and on the body's object.
  EXPECT_EQ(groundLog, (Log{"CollisionEnter:wheel"}));
  EXPECT_EQ(childLog, (Log{"CollisionEnter:ground"}));
  EXPECT_EQ(bodyLog, (Log{"CollisionEnter:ground"}));
  // The wheel's bottom is 0.75 + 0.5 = 1.25 below the root, so that is the resting height, with
  // the box's underside still 1 above the ground. The box and the wheel meet 0.25 below the root,
  // yet log nothing about each other because they share a body.
  EXPECT_NEAR(root->transform()->position().y, 1.25f, 0.05f);
  EXPECT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(),
            root->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, TriggerOnAMovingBodyReportsTheCollidersItSweepsOver) {
  Log sensorLog;
  Ground();
  auto* post = GameObject::Create("post");
  post->transform()->SetPosition(Vector3(3, 1, 0));
  post->AddComponent<BoxCollider>();
  auto* mover = GameObject::Create("mover");
  mover->transform()->SetPosition(Vector3(0, 1, 0));
  auto* body = mover->AddComponent<Rigidbody>();
  // The body is what makes the sensor work: a trigger without one reports nothing against the
  // post, which is static.
  body->SetIsKinematic(true);
  auto* reach = mover->AddComponent<SphereCollider>();
  reach->SetIsTrigger(true);
  mover->AddComponent<ContactLog>(&sensorLog);
  // Moves 0.1 a step from x = 0 to 5.9, past the post at x = 3, so that both the enter and the
  // exit happen within the loop.
  for (int i = 0; i < 60; ++i) {
    mover->transform()->SetPosition(Vector3(0.1f * i, 1, 0));
    Steps(1);
  }
  // The ground is out of reach (the sphere's bottom is at y = 0.5); the post is met and left.
  EXPECT_EQ(sensorLog, (Log{"TriggerEnter:post", "TriggerExit:post"}));
}
