#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/core/Debug.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
  GameObject* ground = Ground();
  auto* wall = GameObject::Create("wall");
  wall->layer = 5;
  wall->transform()->SetPosition(Vector3(0, 1, 5));
  wall->AddComponent<BoxCollider>()->SetSize(Vector3(4, 2, 1));

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider->gameObject(), wall);
  // The box is 1 deep and centred at z = 5, so its near face is at 4.5 and its normal points back
  // at the ray.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // A reach of 4 ends before the face at 4.5. The next ray is long enough, but its mask clears bit
  // 5, the wall's layer.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), 4.0f));
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), 100.0f, ~(1 << 5)));

  ASSERT_TRUE(Physics::Raycast(Vector3(3, 5, 3), Vector3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->gameObject(), ground);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0.0f), hit));  // no direction

  // A wall moved by game code is seen where it is now, before any step.
  wall->transform()->SetPosition(Vector3(0, 1, 8));
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit));
  // The near face is now at 8 - 0.5 = 7.5.
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapSphereListsEachTouchedColliderOnce) {
  Ground();
  GameObject* ball = Ball(Vector3(0, 0.5f, 0));
  auto* zone = GameObject::Create("zone");
  zone->transform()->SetPosition(Vector3(1, 0.5f, 0));
  zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name);
    // Sorted so that the checks don't depend on the order in which the query returns colliders.
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0.5f, 0.5f, 0), 0.6f)),
            (std::vector<std::string>{"ball", "ground", "zone"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0.5f, 0.5f, 0), 0.6f, Physics::AllLayers,
                                         QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"ball", "ground"}));
  ball->SetActive(false);
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 3, 0), 0.6f)), std::vector<std::string>{});
}

TEST_F(PhysicsTest, ResetEmptiesTheWorldAndRestoresItsSettings) {
  Ground();
  Ball(Vector3(0, 0.5f, 0));
  Physics::SetGravity(Vector3(0, -1, 0));
  Steps(3);
  // Without a pair here, the zero after the reset would prove nothing.
  ASSERT_EQ(Physics::ContactPairCount(), 1);
  Runtime::Get().Reset();
  EXPECT_EQ(Physics::ContactPairCount(), 0);
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0)));
}

TEST_F(PhysicsTest, SceneryMovedAfterLongRestIsMetWhereItIsNow) {
  // Scenery rests in the world untouched for a while (its bounds are no longer refreshed by the
  // step), then game code moves it: a ball dropped there lands on it, a ray finds it there.
  Ground();
  auto* block = GameObject::Create("block");
  block->transform()->SetPosition(Vector3(-6, 1, 0));
  block->AddComponent<BoxCollider>()->SetSize(Vector3(2, 2, 2));
  Steps(200);
  block->transform()->SetPosition(Vector3(4, 1, 0));
  GameObject* ball = Ball(Vector3(4, 4, 0));
  Steps(150);
  EXPECT_NEAR(ball->transform()->position().y, 2.5f, 0.05f);
  EXPECT_FALSE(Physics::Raycast(Vector3(-6, 5, 0), Vector3(0, -1, 0), 4.5f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(6, 1, 0), Vector3(-1, 0, 0), hit));
  EXPECT_EQ(hit.collider->gameObject(), block);
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, BodiesFarOutsideTheUsualGroundsCollideAndAreFound) {
  // The broadphase works in a fixed box; past its faces bounds are clamped, not lost.
  for (const Vector3& far : {Vector3(1500, 0, -1800), Vector3(-2500, 900, 3000)}) {
    auto* floor = GameObject::Create("far floor");
    floor->transform()->SetPosition(far + Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 20));
    GameObject* ball = Ball(far + Vector3(0, 3, 0));
    Steps(150);
    EXPECT_NEAR(ball->transform()->position().y, far.y + 0.5f, 0.05f) << far.x;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(far + Vector3(0, 5, 0), Vector3(0, -1, 0), hit)) << far.x;
    EXPECT_EQ(hit.collider->gameObject(), ball);
  }
}

TEST_F(PhysicsTest, CollidersPastTheWorldsCapacityStayOutWithOneError) {
  int errors = 0;
  Debug::SetSink([&](LogType type, const std::string&) { errors += type == LogType::Error; });
  // In a diagonal row, so each enters the broadphase's sorted axes at their ends.
  for (int i = 0; i < PhysicsWorld::kMaxObjects; ++i) {
    auto* go = GameObject::Create("grain");
    go->transform()->SetPosition(
        Vector3(-450.0f + 0.025f * i, -240.0f + 0.03f * i, -450.0f + 0.025f * i));
    go->AddComponent<BoxCollider>()->SetSize(Vector3(0.01f));
  }
  auto* wall = GameObject::Create("wall");
  wall->transform()->SetPosition(Vector3(450, 0, 0));
  wall->AddComponent<BoxCollider>()->SetSize(Vector3(2));
  GameObject* ball = Ball(Vector3(450, 5, 0));
  Steps(2);
  Debug::SetSink(nullptr);
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(Physics::Raycast(Vector3(450, 10, 0), Vector3(0, -1, 0)));
  EXPECT_EQ(ball->transform()->position().y, 5.0f);  // out of the world: it does not fall
  EXPECT_TRUE(Physics::Raycast(Vector3(-450, -239, -450), Vector3(0, -1, 0), 2.0f));
}

// Colliders of one kind and size share their shape; lengthening one changes no other collider's
// outline, nor does a collider of another kind with the same radius take theirs.
TEST_F(PhysicsTest, ResizingOneOfLikeCollidersLeavesTheOthersAsTheyWere) {
  auto collider = [](const char* name, float x, bool sphere) -> Collider* {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(Vector3(x, 1, 0));
    if (sphere) {
      auto* s = go->AddComponent<SphereCollider>();
      s->SetRadius(0.4f);
      return s;
    }
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(0.4f);
    c->SetHeight(1.8f);
    return c;
  };
  auto* a = static_cast<CapsuleCollider*>(collider("a", 0, false));
  collider("b", 5, false);
  collider("c", 10, true);
  Steps(1);
  a->SetHeight(3.0f);
  Steps(1);
  // A ray down onto each meets its top: half its height above its centre.
  for (const auto& [x, top] : {std::pair{0.0f, 2.5f}, {5.0f, 1.9f}, {10.0f, 1.4f}}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(x, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, top, 1e-3f) << "at x " << x;
  }
}
