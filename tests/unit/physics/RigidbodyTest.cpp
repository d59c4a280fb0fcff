#include "PhysicsFixture.h"

using namespace engine;

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedDeltaV;  // for a push of 10 along x on a body of mass 2 over one 0.02 s step
};

class AddForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(AddForceModes, ChangeVelocityByTheTextbookAmountOverOneStep) {
  const ForceCase& c = GetParam();
  auto* go = GameObject::Create("body");
  go->AddComponent<SphereCollider>();
  auto* body = go->AddComponent<Rigidbody>();
  body->SetMass(2.0f);
  body->SetUseGravity(false);
  // A starting speed other than zero shows that each mode adds to the velocity instead of
  // replacing it.
  body->SetVelocity(Vector3(1, 0, 0));
  Steps(1);
  body->AddForce(Vector3(10, 0, 0), c.mode);
  EXPECT_EQ(body->velocity().x, 1.0f);  // applied by the step, not at the call
  Steps(1);
  EXPECT_NEAR(body->velocity().x - 1.0f, c.expectedDeltaV, 1e-4f);
  Steps(1);  // one step only
  EXPECT_NEAR(body->velocity().x - 1.0f, c.expectedDeltaV, 1e-4f);
}

// Mass 2 and a step of 0.02 s give each mode its own result: Force 10 / 2 * 0.02 = 0.1,
// Acceleration 10 * 0.02 = 0.2, Impulse 10 / 2 = 5 and VelocityChange 10.
INSTANTIATE_TEST_SUITE_P(
    Modes, AddForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.1f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                      ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AddForceOnAKinematicOrFrozenAxisDoesNothing) {
  auto* go = GameObject::Create("body");
  go->AddComponent<SphereCollider>();
  auto* body = go->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezePositionY);
  // The frozen axis has to cancel both this queued push and the y velocity set on the next line,
  // while x keeps its 1.
  body->AddForce(Vector3(0, 10, 0), ForceMode::VelocityChange);
  body->SetVelocity(Vector3(1, 1, 0));
  Steps(1);
  EXPECT_EQ(body->velocity(), Vector3(1, 0, 0));
  body->SetIsKinematic(true);
  body->AddForce(Vector3(10, 0, 0), ForceMode::VelocityChange);
  Steps(1);
  // The x velocity of 1 from the dynamic phase must be gone too, not just the new push.
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatUseIt) {
  GameObject* a = Ball(Vector3(0, 10, 0));
  GameObject* b = Ball(Vector3(5, 10, 0));
  b->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(50);
  EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
  // 50 steps are one second, so the exact fall is 4.905. Updating the velocity before the position
  // in each step gives about 5.0 instead, and the tolerance of 0.15 leaves room for that.
  EXPECT_NEAR(a->transform()->position().y, 10.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_EQ(b->transform()->position().y, 10.0f);
}

TEST_F(PhysicsTest, DragSlowsByItsFactorEachStep) {
  GameObject* a = Ball(Vector3(0, 10, 0));
  auto* body = a->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetDrag(5.0f);
  body->SetVelocity(Vector3(10, 0, 0));
  Steps(1);
  // The divisor is 1.1, so the speed becomes about 9.091. Multiplying by 1 - 0.1 would give 9.0,
  // which the tolerance rejects.
  EXPECT_NEAR(body->velocity().x, 10.0f / (1.0f + 5.0f * 0.02f), 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  Ground();
  auto* pusher = GameObject::Create("pusher");
  pusher->transform()->SetPosition(Vector3(0, 1, 0));
  pusher->AddComponent<BoxCollider>()->SetSize(Vector3(1, 2, 4));
  auto* kin = pusher->AddComponent<Rigidbody>();
  kin->SetIsKinematic(true);
  // The pusher's leading face travels from x = 0.5 to x = 3, past the ball's starting centre at 2,
  // so the ball can't stay where it is.
  GameObject* ball = Ball(Vector3(2, 0.5f, 0));
  Steps(5);
  for (int i = 1; i <= 50; ++i) {
    pusher->transform()->SetPosition(Vector3(0.05f * i, 1, 0));  // 2.5 units/s
    Steps(1);
    EXPECT_EQ(kin->position(), pusher->transform()->position());
  }
  EXPECT_EQ(pusher->transform()->position(), Vector3(2.5f, 1, 0));  // nothing pushed it back
  // The ball was shoved ahead of the pusher's face (x = 3 at the end).
  EXPECT_GT(ball->transform()->position().x, 3.4f);

  // MovePosition: the transform follows at the step, not at the call.
  kin->MovePosition(Vector3(-5, 1, 0));
  EXPECT_EQ(pusher->transform()->position().x, 2.5f);
  Steps(1);
  EXPECT_EQ(pusher->transform()->position(), Vector3(-5, 1, 0));
}

TEST_F(PhysicsTest, DynamicBodyWritesItsPoseBackAndATransformSetTeleportsIt) {
  Ground();
  GameObject* ball = Ball(Vector3(0, 3, 0));
  auto* body = ball->GetComponent<Rigidbody>();
  Steps(10);
  float y = ball->transform()->position().y;
  EXPECT_LT(y, 3.0f);
  EXPECT_EQ(body->position(), ball->transform()->position());

  // Gravity and leftover fall speed have to go before the teleport, or three steps would move the
  // ball and the exact comparison would fail.
  body->SetUseGravity(false);
  body->SetVelocity(Vector3(0.0f));
  ball->transform()->SetPosition(Vector3(7, 4, -2));
  Steps(3);
  EXPECT_EQ(ball->transform()->position(), Vector3(7, 4, -2));

  // A body moved into the ground is pushed out of it, up.
  body->SetUseGravity(true);
  // The ball rests with its centre at 0.5, so at 0.2 it starts 0.3 deep in the ground.
  ball->transform()->SetPosition(Vector3(7, 0.2f, -2));
  Steps(60);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, FrozenRotationKeepsACapsuleUprightWhenItHitsAWall) {
  Ground();
  auto* wall = GameObject::Create("wall");
  wall->transform()->SetPosition(Vector3(3, 1, 0));
  wall->AddComponent<BoxCollider>()->SetSize(Vector3(1, 2, 10));
  auto* agent = GameObject::Create("agent");
  agent->transform()->SetPosition(Vector3(0, 1, 0));
  auto* capsule = agent->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(2.0f);
  auto* body = agent->AddComponent<Rigidbody>();
  body->SetFreezeRotation(true);
  const Quaternion turned = Math::Euler(0, 90, 0);
  // Freezing rotation keeps contacts from turning the body, yet this explicit turn must still go
  // through, as the check after the loop shows.
  body->MoveRotation(turned);
  for (int i = 0; i < 100; ++i) {
    // The y velocity is passed through so that gravity and ground contact keep their effect. The
    // small z part makes the capsule slide along the wall while it presses against it.
    body->SetVelocity(Vector3(5, body->velocity().y, 0.5f));
    Steps(1);
  }
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(agent->transform()->rotation(), turned)), 1.0f, 1e-6f);
  // The wall's face is at 3 - 0.5 = 2.5, and the capsule's radius of 0.4 keeps its centre at 2.1.
  EXPECT_NEAR(agent->transform()->position().x, 2.1f, 0.05f);  // against the wall's face
  EXPECT_NEAR(agent->transform()->position().y, 1.0f, 0.05f);
}

// A body that turns is turned by its angular velocity as it moves; one that does not turn only
// moves, keeping the rotation it was given.
TEST_F(PhysicsTest, SpinningBodyTurnsAsItMovesAndAStillOneOnlyMoves) {
  const Quaternion tilted = Math::Euler(10.0f, 20.0f, 30.0f);
  GameObject* spinning = Ball(Vector3(0, 5, 0));
  GameObject* still = Ball(Vector3(5, 5, 0));
  still->transform()->SetRotation(tilted);
  for (GameObject* go : {spinning, still}) {
    auto* body = go->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetAngularDrag(0.0f);
    body->SetVelocity(Vector3(0, 0, 1));
  }
  spinning->GetComponent<Rigidbody>()->SetAngularVelocity(Vector3(0, 3.14159265f / 2, 0));
  Steps(50);  // one second: a quarter turn about y
  const Vector3 facing = spinning->transform()->rotation() * Vector3(0, 0, 1);
  EXPECT_NEAR(facing.x, 1.0f, 1e-3f);
  EXPECT_NEAR(facing.z, 0.0f, 1e-3f);
  EXPECT_NEAR(spinning->transform()->position().z, 1.0f, 1e-4f);
  EXPECT_NEAR(still->transform()->position().z, 1.0f, 1e-4f);
  const Quaternion q = still->transform()->rotation();
  EXPECT_NEAR(std::abs(glm::dot(q, tilted)), 1.0f, 1e-6f);
}

TEST_F(PhysicsTest, ColliderCenterOffsetsTheShapeFromTheObject) {
  Ground();
  auto* go = GameObject::Create("zombie");
  go->transform()->SetPosition(Vector3(0, 0.5f, 0));
  auto* capsule = go->AddComponent<CapsuleCollider>();
  // Half the height of 2 equals this offset, so the capsule's lowest point is at the object's
  // origin. It starts 0.5 above the ground and has to settle at 0.
  capsule->SetCenter(Vector3(0, 1, 0));
  capsule->SetRadius(0.5f);
  capsule->SetHeight(2.0f);
  go->AddComponent<Rigidbody>()->SetFreezeRotation(true);
  Steps(60);
  // The object's origin is at the capsule's feet.
  EXPECT_NEAR(go->transform()->position().y, 0.0f, 0.05f);
  Bounds b = capsule->bounds();
  EXPECT_NEAR(b.min().y, 0.0f, 0.05f);
  EXPECT_NEAR(b.max().y, 2.0f, 0.05f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
}

TEST_F(PhysicsTest, BoxBoundsFollowRotationAndScale) {
  auto* go = GameObject::Create("house");
  go->transform()->SetPosition(Vector3(10, 0, 0));
  go->transform()->SetRotation(Math::Euler(0, 90, 0));
  go->transform()->SetLocalScale(Vector3(2, 1, 1));
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize(Vector3(3, 2, 1));
  box->SetCenter(Vector3(1, 0, 0));
  // Scale applies before rotation: the size 3 becomes 6 and the centre offset 1 becomes 2. The
  // quarter turn sends local +x to world -z, so the centre lands at z = -2 with a half length of 3
  // there, and the depth of 1 becomes the x half extent of 0.5.
  Bounds b = box->bounds();
  // Local x (6 long after scaling) now runs along world -z.
  EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
  EXPECT_NEAR(b.center.z, -2.0f, 1e-4f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, SleepingBodyWakesWhenGameCodeMovesIt) {
  Ground();
  GameObject* ball = Ball(Vector3(0, 0.5f, 0));
  auto* body = ball->GetComponent<Rigidbody>();
  Steps(1);
  body->Sleep();
  Steps(1);
  EXPECT_TRUE(body->IsSleeping());
  body->SetVelocity(Vector3(1, 0, 0));
  // Checked before the next step, because setting a velocity has to wake the body at the call.
  EXPECT_FALSE(body->IsSleeping());
  Steps(10);
  // Ten steps at speed 1 cover 0.2 at most, and the limit of 0.1 leaves room for losses to ground
  // contact.
  EXPECT_GT(ball->transform()->position().x, 0.1f);
}

TEST_F(PhysicsTest, ContinuousCollisionStopsAFastBodyAtAThinWall) {
  for (bool continuous : {false, true}) {
    // Each mode gets an empty world, so the wall and ball of the first pass can't affect the
    // second.
    Runtime::Get().Reset();
    Log log;
    auto* wall = GameObject::Create("wall");
    wall->transform()->SetPosition(Vector3(5, 0, 0));
    wall->AddComponent<BoxCollider>()->SetSize(Vector3(0.2f, 4, 4));
    GameObject* ball = Ball(Vector3(0, 0, 0), &log);
    ball->GetComponent<SphereCollider>()->SetRadius(0.2f);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetContinuousCollision(continuous);
    // 75 * 0.02 = 1.5 a step. Wall and ball touch while the ball's centre is between 4.7 and 5.3,
    // and discrete steps land on 4.5 and then 6.0, jumping over that range.
    body->AddForce(Vector3(75, 0, 0), ForceMode::VelocityChange);  // 1.5 units a step
    Steps(20);
    if (continuous) {
      EXPECT_LT(ball->transform()->position().x, 5.0f);
      EXPECT_EQ(log.front(), "CollisionEnter:wall");
    } else {
      EXPECT_GT(ball->transform()->position().x, 10.0f);  // tunnelled, as discrete steps do
      EXPECT_TRUE(log.empty());
    }
  }
}

// The step skips the sweeps while no body asks for them; a body that stops sweeping just as its
// sweep has met a wall must not leave that predicted contact behind, holding it back from then on.
TEST_F(PhysicsTest, BodyThatStopsSweepingKeepsNoPredictedContact) {
  auto* wall = GameObject::Create("wall");
  wall->transform()->SetPosition(Vector3(5, 0, 0));
  wall->AddComponent<BoxCollider>()->SetSize(Vector3(0.2f, 4, 4));
  GameObject* ball = Ball(Vector3(0, 0, 0));
  ball->GetComponent<SphereCollider>()->SetRadius(0.2f);
  auto* body = ball->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetContinuousCollision(true);
  body->AddForce(Vector3(75, 0, 0), ForceMode::VelocityChange);  // 1.5 units a step
  Steps(4);  // the fourth step's sweep meets the wall and stops the ball short of it
  ASSERT_LT(ball->transform()->position().x, 4.8f);
  body->SetContinuousCollision(false);
  ball->transform()->SetPosition(Vector3(-20, 0, 0));
  body->SetVelocity(Vector3(25, 0, 0));
  Steps(5);
  EXPECT_NEAR(ball->transform()->position().x, -17.5f, 1e-4f);
}

TEST_F(PhysicsTest, BodyRestingOnARemovedColliderFallsEvenAfterFallingAsleep) {
  GameObject* ground = Ground();
  GameObject* ball = Ball(Vector3(0, 0.5f, 0));
  Steps(200);  // four seconds at rest: asleep
  ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
  ground->SetActive(false);
  // 0.6 s of free fall is about 1.8 units, which takes the ball from 0.5 to well below -0.5. A
  // body left asleep would still be at 0.5.
  Steps(30);
  EXPECT_LT(ball->transform()->position().y, -0.5f);
}

// Capsules that have been neighbours without touching are passed over by the narrow phase while
// they stay out of contact reach; one that closes in from just inside that reach must still get
// its contact point, or it sinks into the other for a step.
TEST_F(PhysicsTest, CapsuleClosingInFromJustInsideContactReachStopsAtTheOther) {
  auto capsule = [](const char* name, float x) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(Vector3(x, 0, 0));
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(0.4f);
    c->SetHeight(1.8f);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    return go;
  };
  struct Case {
    float gap;       // between the surfaces before the closing step
    float expected;  // after it
  };
  // 0.015 is inside Bullet's reach (0.02 of the bounding radius): the pair's point holds the
  // mover at the other's surface. At 0.2 it is out of reach and the step closes 0.1 of it.
  for (const Case& c : {Case{0.015f, 0.0f}, Case{0.2f, 0.1f}}) {
    engine::Runtime::Get().Reset();
    GameObject* a = capsule("a", 0.0f);
    GameObject* b = capsule("b", 0.83f);  // 0.03 apart: neighbours, out of reach
    Steps(2);
    b->transform()->SetPosition(Vector3(0.8f + c.gap, 0, 0));
    a->GetComponent<Rigidbody>()->SetVelocity(Vector3(5, 0, 0));  // 0.1 a step
    Steps(1);
    const float gap = b->transform()->position().x - a->transform()->position().x - 0.8f;
    EXPECT_NEAR(gap, c.expected, 0.006f) << "starting " << c.gap << " apart";
  }
}

// A body with a floor walks on the floor's top with no contact there: it lands on the plane from
// above and stops falling, is not pushed into it, meets other colliders as before, and without
// the floor it falls onto the same collider through an ordinary contact.
TEST_F(PhysicsTest, BodyWithAFloorKeepsToItsTopWithoutAContactAndMeetsTheRestAsBefore) {
  Log log;
  GameObject* ground = Ground();
  auto* wall = GameObject::Create("wall");
  wall->transform()->SetPosition(Vector3(3, 1, 0));
  wall->AddComponent<BoxCollider>()->SetSize(Vector3(1, 2, 10));
  GameObject* walker = Walker(Vector3(0, 1.5f, 0));  // feet 1.5 above the floor
  auto* body = walker->GetComponent<Rigidbody>();
  walker->AddComponent<ContactLog>(&log);
  body->SetFloor(ground->GetComponent<Collider>());
  EXPECT_EQ(body->floor(), ground->GetComponent<Collider>());

  Steps(10);  // still falling under gravity
  EXPECT_GT(walker->transform()->position().y, 0.5f);
  EXPECT_LT(body->velocity().y, -1.0f);
  Steps(40);  // landed on the plane: at its top exactly, at rest
  EXPECT_FLOAT_EQ(walker->transform()->position().y, 0.0f);
  EXPECT_EQ(body->velocity().y, 0.0f);
  EXPECT_EQ(Physics::ContactPairCount(), 0);
  // Driven down and along into the wall: held on the plane, stopped at the wall's face.
  for (int i = 0; i < 60; ++i) {
    body->SetVelocity(Vector3(4, -3, 0));
    Steps(1);
    EXPECT_FLOAT_EQ(walker->transform()->position().y, 0.0f);
  }
  EXPECT_NEAR(walker->transform()->position().x, 2.1f, 0.05f);
  EXPECT_EQ(log, (Log{"CollisionEnter:wall"}));

  // Lifted: gravity pulls it back down to the plane.
  walker->transform()->SetPosition(Vector3(0, 0.5f, 0));
  body->SetVelocity(Vector3(0, 2, 0));
  Steps(5);
  EXPECT_GT(walker->transform()->position().y, 0.5f);
  Steps(40);
  EXPECT_FLOAT_EQ(walker->transform()->position().y, 0.0f);

  // Without the floor it stands on the box through a contact, as any body does.
  log.clear();
  body->SetFloor(nullptr);
  walker->transform()->SetPosition(Vector3(-2, 1, 0));
  Steps(50);
  EXPECT_EQ(log, (Log{"CollisionEnter:ground"}));
  EXPECT_NEAR(walker->transform()->position().y, 0.0f, 0.05f);
  EXPECT_EQ(Physics::ContactPairCount(), 1);
}

// A leaning capsule that cannot turn rests on its floor where a contact would hold it: its lowest
// point on the top, not its bounds' bottom, which reaches lower once it leans.
TEST_F(PhysicsTest, LeaningCapsuleRestsOnItsFloorWhereAContactHoldsIt) {
  for (const bool floor : {true, false}) {
    SCOPED_TRACE(floor ? "floor" : "contact");
    GameObject* go = WalkerOnGround(floor, Vector3(0, 1, 0), "leaning")->gameObject();
    go->transform()->SetRotation(Math::Euler(0.0f, 0.0f, 60.0f));
    Steps(60);
    // The centre 0.9 cos 60 up the leaning axis, the lowest point 0.5 cos 60 + 0.4 below it.
    EXPECT_NEAR(go->transform()->position().y, 0.4f - 0.4f * 0.5f, floor ? 1e-4f : 0.05f);
  }
}

// A body that lands on its floor loses the speed along it that a contact's friction would take
// in the impact, and slides on from there as on the contact: thrown down at 6 units/s and along
// at 8, it stops where it would on the ground itself.
TEST_F(PhysicsTest, BodyLandingOnItsFloorSlidesAsFarAsOnAContact) {
  float stops[2] = {};
  for (const bool floor : {true, false}) {
    SCOPED_TRACE(floor ? "floor" : "contact");
    Rigidbody* body = WalkerOnGround(floor, Vector3(0, 1, 0), "thrown");
    GameObject* go = body->gameObject();
    body->SetVelocity(Vector3(8, -6, 0));
    Steps(150);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
    stops[floor ? 0 : 1] = go->transform()->position().x;
  }
  EXPECT_NEAR(stops[0], stops[1], 0.3f);
}

// Resting on its floor a body slides to a stop as it would on a contact with the floor: the two
// frictions (0.5 each, combined 0.25) against its weight, v² / (2 μ g) for a push of 3 units/s.
TEST_F(PhysicsTest, BodyOnItsFloorSlidesToAStopAsOnAContact) {
  for (const bool floor : {true, false}) {
    SCOPED_TRACE(floor ? "floor" : "contact");
    Rigidbody* body = WalkerOnGround(floor, Vector3(0, 0, 0), "slider");
    GameObject* go = body->gameObject();
    Steps(30);  // settled
    body->SetVelocity(Vector3(3, 0, 0));
    Steps(100);
    EXPECT_NEAR(go->transform()->position().x, 9.0f / (2 * 0.25f * 9.81f), 0.1f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
  }
}
