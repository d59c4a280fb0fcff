// Bodies that no contact touches skip Bullet's solver and are stepped here instead, the weights
// are added in the step's first motion pass and the forces cleared in its last: the world plays
// to the bit as it does with Bullet's own passes.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/DynamicsWorld.h"

using engine::DynamicsWorld;

namespace {

// The same world with every awake body handed to Bullet's solver, and the weights, the sleep
// states, the motion states and the clearing of forces left to Bullet's own passes.
class BulletSolvedWorld final : public DynamicsWorld {
 public:
  using DynamicsWorld::DynamicsWorld;
  void applyGravity() override { btDiscreteDynamicsWorld::applyGravity(); }

 protected:
  void solveConstraints(btContactSolverInfo& info) override {
    btDiscreteDynamicsWorld::solveConstraints(info);
  }
  void updateActivationState(btScalar timeStep) override {
    btDiscreteDynamicsWorld::updateActivationState(timeStep);
  }
};

// A ground, a field of balls (resting, falling onto it, pushed and spun in the air, two side by
// side with bounds that overlap and no contact, one on another) and spinning boxes, one with
// each of Bullet's gyroscopic terms. Over 128 contacts at once, so the solver takes batches.
struct Scene {
  explicit Scene(bool bulletSolved) {
    world = bulletSolved
                ? std::make_unique<BulletSolvedWorld>(&dispatcher, &broadphase, &solver, &config)
                : std::make_unique<DynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -9.81f, 0));
    Add(0, &ground, btVector3(0, -1, 0));
    for (int i = 0; i < 180; ++i) {
      const float height = i % 3 == 0 ? 0.5f : i % 3 == 1 ? 0.5f + 0.05f * i : 40.0f;
      btRigidBody* b = Add(1.7f, &ball, btVector3(2.0f * (i % 15), height, 2.0f * (i / 15)));
      b->setLinearVelocity(btVector3(-0.0f, 0.0f, i % 2 ? 0.3f : -0.0f));
      b->setAngularVelocity(btVector3(0.0f, i % 5 ? 0.0f : 1.5f, -0.0f));
    }
    Add(1.7f, &ball, btVector3(-5.0f, 30.0f, 0));
    Add(1.7f, &ball, btVector3(-5.0f, 30.0f, 1.05f));  // bounds overlap, 0.05 apart
    Add(1.7f, &ball, btVector3(-8.0f, 0.5f, 0));
    Add(1.7f, &ball, btVector3(-8.0f, 1.5f, 0));  // resting on the ball below
    const int gyroscopic[] = {0, BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT,
                              BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD,
                              BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY};
    for (int i = 0; i < 4; ++i) {
      btRigidBody* b = Add(2.3f, &box, btVector3(-20.0f - 3.0f * i, 50.0f, 0));
      b->setFlags(gyroscopic[i]);
      b->setAngularVelocity(btVector3(3.0f, 0.2f, -1.0f));
    }
    // One body shows its pose through a motion state.
    Add(1.7f, &ball, motion.m_startWorldTrans.getOrigin())->setMotionState(&motion);
  }

  btRigidBody* Add(float mass, btCollisionShape* shape, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world->addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  void Step(int step) {
    // A push and a turn on some bodies, as forces and torques the step turns into impulses.
    for (size_t i = 1; i < bodies.size(); i += 7) {
      bodies[i]->applyCentralForce(btVector3(0.3f * (step % 4), 0, -0.7f));
      bodies[i]->applyTorque(btVector3(0.1f, -0.2f * (step % 3), 0.05f));
    }
    world->stepSimulation(1.0f / 60, 0, 1.0f / 60);
  }

  [[nodiscard]] int Contacts() const {
    int n = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
      n += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    return n;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btBoxShape ground{btVector3(100, 1, 100)};
  btSphereShape ball{0.5f};
  btBoxShape box{btVector3(0.2f, 0.5f, 1.0f)};
  btDefaultMotionState motion{btTransform(btQuaternion::getIdentity(), btVector3(-40, 20, 0))};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::unique_ptr<DynamicsWorld> world;  // before the bodies it holds go
};

void ExpectSameBits(const btVector3& a, const btVector3& b, size_t body, const char* what,
                    int step) {
  for (int k = 0; k < 3; ++k)
    ASSERT_EQ(std::bit_cast<uint32_t>(a[k]), std::bit_cast<uint32_t>(b[k]))
        << what << "[" << k << "] of body " << body << " after step " << step << ": " << a[k]
        << " vs Bullet's " << b[k];
}

}  // namespace

TEST(UntouchedBodiesTest, BodiesWithAndWithoutContactsGetBulletsOwnVelocitiesAndPoses) {
  Scene ours(false), bullets(true);
  int mostContacts = 0;
  for (int step = 1; step <= 240; ++step) {
    ours.Step(step);
    bullets.Step(step);
    mostContacts = std::max(mostContacts, ours.Contacts());
    for (size_t i = 1; i < ours.bodies.size(); ++i) {
      const btRigidBody& a = *ours.bodies[i];
      const btRigidBody& b = *bullets.bodies[i];
      ExpectSameBits(a.getLinearVelocity(), b.getLinearVelocity(), i, "velocity", step);
      ExpectSameBits(a.getAngularVelocity(), b.getAngularVelocity(), i, "spin", step);
      ExpectSameBits(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin(), i,
                     "position", step);
      for (int r = 0; r < 3; ++r)
        ExpectSameBits(a.getWorldTransform().getBasis()[r], b.getWorldTransform().getBasis()[r], i,
                       "basis row", step);
      ASSERT_EQ(a.getActivationState(), b.getActivationState()) << "body " << i;
      ASSERT_EQ(a.getUpdateRevisionInternal(), b.getUpdateRevisionInternal()) << "body " << i;
    }
    ExpectSameBits(ours.motion.m_graphicsWorldTrans.getOrigin(),
                   bullets.motion.m_graphicsWorldTrans.getOrigin(), 0, "shown position", step);
    ASSERT_LT(ours.motion.m_graphicsWorldTrans.getOrigin().y(), 20.0f);
  }
  // The scene did what it is for: more contacts at once than the solver's batch size.
  EXPECT_GT(mostContacts, ours.world->getSolverInfo().m_minimumSolverBatchSize);
}
