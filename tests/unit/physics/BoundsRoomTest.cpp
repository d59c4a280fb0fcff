// A moving body's broadphase bounds have room around its shape and move only once the shape
// leaves them; what they let through is still met exactly.
#include <btBulletDynamicsCommon.h>

#include "PhysicsFixture.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

const btBroadphaseProxy* OnlyBodysProxy() {
  btCollisionWorld* world = PhysicsWorld::Get().bullet();
  for (int i = 0; i < world->getNumCollisionObjects(); ++i) {
    const btCollisionObject* o = world->getCollisionObjectArray()[i];
    if (!o->isStaticOrKinematicObject()) return o->getBroadphaseHandle();
  }
  return nullptr;
}

}  // namespace

TEST_F(PhysicsTest, MovingBodysBoundsKeepRoomAndMoveOnlyOnceItsShapeLeavesThem) {
  GameObject* ball = Ball(Vector3(0, 5, 0));
  auto* body = ball->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity(Vector3(1, 0, 0));  // 0.02 a step
  // A step finds pairs where the bodies stand before it moves them: the first where the ball was
  // placed (bounds as it was added), the second 0.02 along, out of them.
  Steps(2);
  const btBroadphaseProxy* proxy = OnlyBodysProxy();
  ASSERT_NE(proxy, nullptr);
  const float reach = 0.5f + gContactBreakingThreshold;  // the radius and Bullet's contact reach
  const float room = DynamicsWorld::kBoundsRoom;
  EXPECT_NEAR(proxy->m_aabbMin.x(), 0.02f - reach - room, 1e-5f);
  EXPECT_NEAR(proxy->m_aabbMax.x(), 0.02f + reach + room, 1e-5f);
  EXPECT_NEAR(proxy->m_aabbMin.y(), 5 - reach - room, 1e-5f);

  // Ten more steps find it up to 0.2 farther, within the room: the bounds stay where they were.
  Steps(10);
  EXPECT_NEAR(proxy->m_aabbMax.x(), 0.02f + reach + room, 1e-5f);
  // The next one finds it out of them (0.24), and they move to hold it with room again.
  Steps(1);
  EXPECT_NEAR(proxy->m_aabbMin.x(), 0.24f - reach - room, 1e-4f);
  EXPECT_NEAR(proxy->m_aabbMax.x(), 0.24f + reach + room, 1e-4f);
}

TEST_F(PhysicsTest, BodiesWhoseRoomyBoundsOverlapMeetOnlyWhenTheyTouch) {
  Log log;
  GameObject* a = Ball(Vector3(0, 5, 0), &log, "a");
  GameObject* b = Ball(Vector3(1.6f, 5, 0), nullptr, "b");
  for (GameObject* go : {a, b}) go->GetComponent<Rigidbody>()->SetUseGravity(false);
  a->GetComponent<Rigidbody>()->SetVelocity(Vector3(1, 0, 0));
  // 0.6 apart, the bounds (room 0.2 on either side) overlap, the balls do not touch for 30 steps.
  Steps(28);
  EXPECT_TRUE(log.empty());
  EXPECT_NEAR(b->transform()->position().x, 1.6f, 1e-6f);
  Steps(6);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "CollisionEnter:b");
  EXPECT_GT(b->transform()->position().x, 1.6f);
}
