#pragma once
// Internal: Bullet's discrete world with the passes a step of this game's bodies does not need
// left out. Bullet runs its continuous-collision passes for every body each step whether or not
// one asks for them; here they run only while some body sweeps its motion. Without them a
// body's bounds are those of its pose, not also of where it is heading.
#include <btBulletDynamicsCommon.h>

namespace engine {

// Not final: a test sets it beside the same world with Bullet's own solver pass.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* config);

  int stepSimulation(btScalar timeStep, int maxSubSteps = 1,
                     btScalar fixedTimeStep = btScalar(1.) / btScalar(60.)) override;
  // Inside a step (and without a pre-tick callback, which might read the forces) the weights are
  // added in the step's first motion pass, one pass over the bodies fewer.
  void applyGravity() override;
  // After a step's one substep (without a tick callback between) the motion states are synced and
  // the forces cleared in the activation pass, which is then the step's only pass at its end.
  void synchronizeMotionStates() override;
  void clearForces() override;

 protected:
  // Turns the continuous passes on for the step only while a body sweeps; without them the
  // predicted pose (which only widens the bounds and starts the sweeps) is not needed. One pass
  // adds the weights, damps, and sets the hit fractions as the predictive pass would.
  void predictUnconstraintMotion(btScalar timeStep) override;
  // Bullet predicts every active body's motion once more to see whether it moves past its
  // sweep threshold; a body without a threshold never does.
  void createPredictiveContacts(btScalar timeStep) override;
  // Without sweeps a body that does not turn only moves its origin: its basis stays as it was set,
  // not rebuilt through a quaternion at every step. A body the solver did not take was advanced
  // already, in the solve's own pass over it.
  void integrateTransforms(btScalar timeStep) override;
  // Bullet's solver sets up, solves and writes back every awake body, though a body that no
  // contact or joint touches only gains its step's force and torque impulses. Such bodies (in a
  // walking crowd, nearly all: the crowd solves its own contacts) are stepped here in one pass to
  // the solver's own result, bit for bit; the solver gets only the bodies its manifolds name,
  // with the same manifolds in the same batches as before.
  void solveConstraints(btContactSolverInfo& info) override;
  // Bullet's sleep timers and states, and with a step of one substep the motion states and the
  // forces too, in one pass.
  void updateActivationState(btScalar timeStep) override;

 public:
  // Bounds with room: a moving object's broadphase bounds reach this far past its shape and are
  // moved only once the shape leaves them, so a crowd that jostles in place does not resort the
  // broadphase's axes at every step.
  static constexpr btScalar kBoundsRoom = 0.2f;
  void updateAabbs() override;

 private:
  bool stepping_ = false;
  bool oneSubstep_ = false;  // the step under way takes a single substep
  bool endDone_ = false;     // its activation pass synced the motion states and cleared forces
  bool gravityDue_ = false;  // the step's weights, left to its first motion pass
  // The batch the solver gets next: islands are put together until their manifolds pass the
  // solver info's batch size, as Bullet's own island pass does.
  btAlignedObjectArray<btCollisionObject*> batchBodies_;
  btAlignedObjectArray<btPersistentManifold*> batchManifolds_;
  // Set by a solve that advanced the poses of the bodies it stepped itself: the step's pose pass
  // then advances only the solver's bodies, listed here.
  bool advancedInSolve_ = false;
  btAlignedObjectArray<btRigidBody*> solved_;
};

}  // namespace engine
