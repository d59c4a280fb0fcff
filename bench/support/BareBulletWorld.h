#pragma once
// A world written directly against Bullet, with no engine in between: the reference the engine's
// step is held against. Static objects sit in the static group, which does not meet itself; the
// bodies are capsules of mass 1 that do not tip over, each driven by setting its velocity.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bench {

class BareBulletWorld {
 public:
  BareBulletWorld();
  ~BareBulletWorld();
  BareBulletWorld(const BareBulletWorld&) = delete;
  BareBulletWorld& operator=(const BareBulletWorld&) = delete;

  // Takes `shape`; a trigger has no contact response.
  void AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger = false);
  // One capsule body at each place (`cylinder`: the length between the two half-spheres).
  void AddCapsules(float radius, float cylinder, const std::vector<btVector3>& at);

  // Gives every body the velocity `velocityOf(index, position, velocity)`, wakes it, and takes
  // one step of `dt`.
  template <class F>
  void Step(float dt, F&& velocityOf) {
    for (size_t i = 0; i < bodies_.size(); ++i) {
      btRigidBody* b = bodies_[i].get();
      b->setLinearVelocity(
          velocityOf(i, b->getWorldTransform().getOrigin(), b->getLinearVelocity()));
      b->activate(true);
    }
    world_->stepSimulation(dt, 0, dt);
  }

  [[nodiscard]] int Manifolds() const { return dispatcher_->getNumManifolds(); }

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

}  // namespace bench
