// Crowd bodies: no Bullet pair between two members, the world's own contact between them, and
// ordinary contacts with everything else.
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "tests/unit/physics/PhysicsFixture.h"

using engine::GameObject;
using engine::Physics;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::Vector3;

namespace {

class CrowdTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ground_ = Ground();
  }
  // A zombie-like walker: a 1.8 capsule of radius 0.4 standing at (x, 0, z), upright, on the
  // ground as its floor.
  Rigidbody* Walker(const std::string& name, float x, float z = 0.0f, bool crowd = true,
                    Log* log = nullptr) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(Vector3(x, 0, z));
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter(Vector3(0, 0.9f, 0));
    auto* body = go->AddComponent<Rigidbody>();
    body->SetFreezeRotation(true);
    body->SetFloor(ground_->GetComponent<engine::Collider>());
    body->SetCrowd(crowd);
    if (log) go->AddComponent<ContactLog>(log);
    return body;
  }
  static float X(const Rigidbody* b) { return b->transform()->position().x; }
  static int BulletPairs() {
    return PhysicsWorld::Get().bullet()->getPairCache()->getNumOverlappingPairs();
  }
  GameObject* ground_ = nullptr;
};

// Two members meet as Bullet's contact made them meet, without a pair: a walker at 3 units/s
// runs into one at rest (no gravity, so no friction with the floor) and both go on at the
// common speed of a contact without bounce, touching at the sum of their radii.
TEST_F(CrowdTest, MembersMeetWithoutBounceAsBulletsContactDidWithoutAPair) {
  struct Case {
    float mass;  // of the one at rest
    float speed;
  };
  for (const Case c : {Case{1.0f, 1.5f}, Case{3.0f, 0.75f}}) {
    for (const bool crowd : {true, false}) {
      SCOPED_TRACE(testing::Message() << "mass " << c.mass << (crowd ? " crowd" : " Bullet"));
      engine::Runtime::Get().Reset();
      ground_ = Ground();
      Log log;
      Rigidbody* a = Walker("a", 0.0f, 0.0f, crowd, &log);
      Rigidbody* b = Walker("b", 1.0f, 0.0f, crowd, &log);
      a->SetUseGravity(false);
      b->SetUseGravity(false);
      b->SetMass(c.mass);
      Steps(1);
      a->SetVelocity(Vector3(3, 0, 0));
      Steps(20);
      EXPECT_NEAR(X(b) - X(a), 0.8f, 1e-4f);
      EXPECT_NEAR(a->velocity().x, c.speed, 1e-4f);
      EXPECT_NEAR(b->velocity().x, c.speed, 1e-4f);
      EXPECT_EQ(BulletPairs(), crowd ? 0 : 1);
      EXPECT_EQ(PhysicsWorld::Get().CrowdTouchingCount(), crowd ? 1 : 0);
      EXPECT_EQ(log, crowd ? Log{} : (Log{"CollisionEnter:b", "CollisionEnter:a"}));
    }
  }
}

// Driven into each other every step, two members stop touching, neither passing into the other.
// Pressed into a heavy member while walking past it, a member is held back by the contact's
// friction: the two frictions combined (0.5 each, 0.25) times the press, as with Bullet's
// contact.
TEST_F(CrowdTest, MembersDrivenTogetherStopAtTheirRadiiAndRubWithFriction) {
  Rigidbody* a = Walker("a", -1.0f);
  Rigidbody* b = Walker("b", 1.0f);
  for (int i = 0; i < 50; ++i) {
    a->SetVelocity(Vector3(2, 0, 0));
    b->SetVelocity(Vector3(-2, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(X(b) - X(a), 0.8f, 1e-3f);
  EXPECT_NEAR(X(a) + X(b), 0.0f, 1e-4f);
  EXPECT_EQ(BulletPairs(), 0);
  EXPECT_EQ(Physics::ContactPairCount(), 0);

  for (const bool crowd : {true, false}) {
    SCOPED_TRACE(crowd ? "crowd" : "Bullet");
    engine::Runtime::Get().Reset();
    ground_ = Ground();
    Rigidbody* p = Walker("p", 0.0f, 0.0f, crowd);
    Rigidbody* q = Walker("q", 0.8f, 0.0f, crowd);
    p->SetUseGravity(false);
    q->SetUseGravity(false);
    q->SetMass(1000.0f);
    Steps(1);
    p->SetVelocity(Vector3(1, 0, 2));
    Steps(1);
    // The press stops p's 1 unit/s towards q: an impulse of 1000/1001.
    EXPECT_NEAR(p->velocity().z, 2.0f - 0.25f * 1000.0f / 1001.0f, 1e-4f);
    EXPECT_NEAR(p->velocity().x, 1.0f / 1001.0f, 1e-4f);
  }
}

// An overlap deeper than 4 cm is pushed apart by a fifth a step without leaving any speed (one
// on top of the other goes apart along x); a shallower one by a fifth in speed.
TEST_F(CrowdTest, OverlapsArePushedApartByAFifthAStep) {
  struct Case {
    float start, afterOne, speed, afterTwo;
  };
  for (const Case c : {Case{0.0f, 0.16f, 0.0f, 0.288f}, Case{0.4f, 0.48f, 0.0f, 0.544f},
                       Case{0.78f, 0.784f, 0.1f, 0.788f}}) {
    SCOPED_TRACE(testing::Message() << "starting " << c.start << " apart");
    engine::Runtime::Get().Reset();
    ground_ = Ground();
    Rigidbody* a = Walker("a", 0.0f);
    Rigidbody* b = Walker("b", c.start);
    a->SetUseGravity(false);
    b->SetUseGravity(false);
    Steps(1);
    EXPECT_NEAR(X(b) - X(a), c.afterOne, 1e-4f);
    EXPECT_NEAR(b->velocity().x, c.speed, 1e-4f);
    EXPECT_NEAR(a->velocity().x, -c.speed, 1e-4f);
    EXPECT_EQ(b->transform()->position().z, 0.0f);
    Steps(1);  // a fifth of what is left, or on at the speed the first step gave
    EXPECT_NEAR(X(b) - X(a), c.afterTwo, 1e-4f);
  }
}

// A member meets everything that is not in the crowd through ordinary contacts, with their
// events: driven into a walker outside the crowd, it pushes that walker to a wall.
TEST_F(CrowdTest, MemberMeetsTheRestThroughContactsAndReportsNoMember) {
  auto* wall = GameObject::Create("wall");
  wall->transform()->SetPosition(Vector3(3.5f, 1, 0));
  wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 2, 10));
  Log logA, logB;
  Rigidbody* a = Walker("a", 0.0f, 0.0f, true, &logA);
  Rigidbody* b = Walker("b", 1.5f, 0.0f, false, &logB);
  for (int i = 0; i < 60; ++i) {
    a->SetVelocity(Vector3(2, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(X(b), 2.6f, 0.02f);  // at the wall's face
  EXPECT_NEAR(X(a), 1.8f, 0.02f);  // at b
  EXPECT_EQ(logA, (Log{"CollisionEnter:b"}));
  EXPECT_EQ(logB, (Log{"CollisionEnter:a", "CollisionEnter:wall"}));
  EXPECT_EQ(Physics::ContactPairCount(), 2);  // a with b, b with the wall
}

// Leaving the crowd gives a member its Bullet pairs with the others back, with their events;
// joining again ends them. A body the crowd cannot take (another shape, or kinematic) keeps its
// pairs with the members.
TEST_F(CrowdTest, LeavingTheCrowdRestoresTheBulletPairAndJoiningEndsIt) {
  Log log;
  Walker("a", 0.0f, 0.0f, true, &log);
  Rigidbody* b = Walker("b", 0.79f);
  Steps(2);
  EXPECT_EQ(BulletPairs(), 0);
  EXPECT_EQ(PhysicsWorld::Get().CrowdTouchingCount(), 1);
  b->SetCrowd(false);
  Steps(1);
  EXPECT_EQ(BulletPairs(), 1);
  EXPECT_EQ(Physics::ContactPairCount(), 1);
  EXPECT_EQ(PhysicsWorld::Get().CrowdMemberCount(), 1);
  EXPECT_EQ(log, (Log{"CollisionEnter:b"}));
  b->SetCrowd(true);
  Steps(1);
  EXPECT_EQ(BulletPairs(), 0);
  EXPECT_EQ(Physics::ContactPairCount(), 0);
  EXPECT_EQ(log, (Log{"CollisionEnter:b", "CollisionExit:b"}));

  struct Case {
    const char* what;
    std::function<void(Rigidbody*)> make;
  };
  const Case outside[] = {
      {"a box",
       [](Rigidbody* r) {
         r->gameObject()->GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
         r->gameObject()->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.8f, 1.8f, 0.8f));
       }},
      {"a capsule along x",
       [](Rigidbody* r) {
         r->gameObject()->GetComponent<engine::CapsuleCollider>()->SetDirection(0);
       }},
      {"kinematic", [](Rigidbody* r) { r->SetIsKinematic(true); }},
  };
  for (const Case& c : outside) {
    SCOPED_TRACE(c.what);
    engine::Runtime::Get().Reset();
    ground_ = Ground();
    Walker("member", 0.0f);
    Rigidbody* other = Walker("other", 0.79f);
    c.make(other);
    Steps(1);
    EXPECT_EQ(PhysicsWorld::Get().CrowdMemberCount(), 1);
    EXPECT_EQ(BulletPairs(), 1);
    EXPECT_EQ(Physics::ContactPairCount(), 1);
  }
}

// Every pair that touches is found, once, however the members lie over the crowd's cells: walkers
// packed as tightly as a horde, each touching six (rows 0.8 * sin 60 degrees apart, every other
// row shifted by a radius), in strips long enough that their cells wrap around the crowd's
// buckets along x or along z, and across the origin.
TEST_F(CrowdTest, EveryTouchingPairOfAPackedHordeIsFoundOnce) {
  struct Case {
    int rows, columns;
  };
  for (const Case c : {Case{3, 60}, Case{60, 3}, Case{12, 12}}) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.columns);
    engine::Runtime::Get().Reset();
    ground_ = Ground();
    for (int r = 0; r < c.rows; ++r)
      for (int k = 0; k < c.columns; ++k)
        Walker("w", 0.8f * static_cast<float>(k - c.columns / 2) + (r % 2 ? 0.4f : 0.0f),
               0.69282f * static_cast<float>(r - c.rows / 2));
    Steps(1);
    EXPECT_EQ(PhysicsWorld::Get().CrowdMemberCount(), c.rows * c.columns);
    // Along each row, and between each two rows.
    EXPECT_EQ(PhysicsWorld::Get().CrowdTouchingCount(),
              c.rows * (c.columns - 1) + (c.rows - 1) * (2 * c.columns - 1));
  }
}

// A sleeping member is woken by one that runs into it, as a Bullet contact wakes its island.
TEST_F(CrowdTest, SleepingMemberIsWokenByOneThatRunsIntoIt) {
  Rigidbody* a = Walker("a", 0.0f);
  Rigidbody* b = Walker("b", 1.0f);
  Steps(1);
  b->Sleep();
  ASSERT_TRUE(b->IsSleeping());
  for (int i = 0; i < 20; ++i) {
    a->SetVelocity(Vector3(2, 0, 0));
    Steps(1);
  }
  EXPECT_FALSE(b->IsSleeping());
  EXPECT_GT(X(b), 1.3f);
  EXPECT_NEAR(X(b) - X(a), 0.8f, 1e-3f);
}

}  // namespace
