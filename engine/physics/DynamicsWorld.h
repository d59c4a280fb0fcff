#pragma once
// Internal: Bullet's discrete world with the passes a step of this game's bodies does not need
// left out. Bullet runs its continuous-collision passes for every body each step whether or not
// one asks for them; here they run only while some body sweeps its motion.
#include <btBulletDynamicsCommon.h>

namespace engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* config);

 protected:
  // Bullet predicts every active body's motion once more to see whether it moves past its
  // sweep threshold; a body without a threshold never does.
  void createPredictiveContacts(btScalar timeStep) override;

 private:
  [[nodiscard]] bool AnySwept() const;
};

}  // namespace engine
