#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine {
namespace {

// A step of a body's pose from its velocities, as Bullet integrates it without sweeps but for a
// body that does not turn, whose basis stays as it was set, not rebuilt through a quaternion.
void Advance(btRigidBody* body, btScalar dt) {
  body->setHitFraction(1);
  if (!body->isActive() || body->isStaticOrKinematicObject()) return;
  const btTransform& pose = body->getWorldTransform();
  btTransform next;
  if (body->getAngularVelocity().isZero())
    next = btTransform(pose.getBasis(), pose.getOrigin() + body->getLinearVelocity() * dt);
  else
    body->predictIntegratedTransform(dt, next);
  body->proceedToTransform(next);
}

// What Bullet's sequential-impulse solver leaves on a body that no row touches: its velocities
// plus the step's force and torque impulses (and the gyroscopic term its flags ask for), its
// pose set again unchanged. The sums run as the solver's do, its untouched correction (zero)
// added first, which turns a velocity's -0 into +0: the result is the solver's to the bit. With
// `advance` the pose is then stepped too, while the body is at hand.
void StepUntouched(btCollisionObject* object, const btContactSolverInfo& info, bool advance) {
  btRigidBody* body = btRigidBody::upcast(object);
  // Anything else shares the solver's one fixed body, which is never written back.
  if (!body || (body->getInvMass() == 0 && !body->isKinematicObject())) {
    if (body && advance) Advance(body, info.m_timeStep);
    return;
  }
  const btScalar dt = info.m_timeStep;
  const btVector3 push = body->getTotalForce() * body->getInvMass() * dt;
  btVector3 turn = body->getTotalTorque() * body->getInvInertiaTensorWorld() * dt;
  if (body->getInvMass() != 0) {
    const int flags = body->getFlags();
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT)
      turn -= body->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce) *
              body->getInvInertiaTensorWorld() * dt;
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
      turn += body->computeGyroscopicImpulseImplicit_World(dt);
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
      turn += body->computeGyroscopicImpulseImplicit_Body(dt);
  }
  const btVector3 none(0, 0, 0);
  body->setLinearVelocity((body->getLinearVelocity() + none) + push);
  body->setAngularVelocity((body->getAngularVelocity() + none) + turn);
  if (info.m_splitImpulse) body->setWorldTransform(body->getWorldTransform());
  body->setCompanionId(-1);
  if (advance) Advance(body, info.m_timeStep);
}

// The solver's own scratch mark on a body, free between its solves (-1 there): here it says that
// a contact of the island's names the body.
constexpr int kNamed = -2;

void Name(const btCollisionObject* object, int mark) {
  const_cast<btCollisionObject*>(object)->setCompanionId(mark);
}

// Bullet's island pass with the solver handed only the bodies that a contact names, and only the
// manifolds that hold contacts (an empty one gives no row). The batches, and so each solve's rows
// and the early end of its iterations, are those Bullet makes: empty manifolds still count
// towards the batch size.
struct IslandSolve final : btSimulationIslandManager::IslandCallback {
  IslandSolve(btConstraintSolver* solver, const btContactSolverInfo& info, btIDebugDraw* draw,
              btDispatcher* dispatcher, btAlignedObjectArray<btCollisionObject*>& bodies,
              btAlignedObjectArray<btPersistentManifold*>& manifolds,
              btAlignedObjectArray<btRigidBody*>* solved)
      : solver(solver),
        info(info),
        draw(draw),
        dispatcher(dispatcher),
        bodies(bodies),
        manifolds(manifolds),
        solved(solved) {}

  void processIsland(btCollisionObject** island, int count, btPersistentManifold** touching,
                     int touchingCount, int) override {
    for (int i = 0; i < touchingCount; ++i) {
      if (touching[i]->getNumContacts() == 0) continue;
      Name(touching[i]->getBody0(), kNamed);
      Name(touching[i]->getBody1(), kNamed);
    }
    for (int i = 0; i < count; ++i) {
      if (island[i]->getCompanionId() != kNamed) {
        StepUntouched(island[i], info, solved != nullptr);
        continue;
      }
      bodies.push_back(island[i]);
      if (solved) {
        if (btRigidBody* body = btRigidBody::upcast(island[i])) solved->push_back(body);
      }
    }
    for (int i = 0; i < touchingCount; ++i) {
      if (touching[i]->getNumContacts() == 0) continue;
      Name(touching[i]->getBody0(), -1);
      Name(touching[i]->getBody1(), -1);
      manifolds.push_back(touching[i]);
    }
    pending += touchingCount;
    if (touchingCount > 0 &&
        (info.m_minimumSolverBatchSize <= 1 || pending > info.m_minimumSolverBatchSize))
      Solve();
  }

  void Solve() {
    pending = 0;
    if (manifolds.size() == 0) return;
    solver->solveGroup(bodies.size() ? &bodies[0] : nullptr, bodies.size(), &manifolds[0],
                       manifolds.size(), nullptr, 0, info, draw, dispatcher);
    bodies.resize(0);
    manifolds.resize(0);
  }

  btConstraintSolver* solver;
  const btContactSolverInfo& info;
  btIDebugDraw* draw;
  btDispatcher* dispatcher;
  btAlignedObjectArray<btCollisionObject*>& bodies;
  btAlignedObjectArray<btPersistentManifold*>& manifolds;
  // Without sweeps, the solver's bodies, which the step's pose pass then advances; the others are
  // advanced here. Null with sweeps: Bullet's own pose pass then advances every body.
  btAlignedObjectArray<btRigidBody*>* solved;
  int pending = 0;  // manifolds in the batch, empty ones too
};

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {}

int DynamicsWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
  stepping_ = true;
  oneSubstep_ = maxSubSteps == 0;  // a variable step: one substep, or none for no time
  const int steps = btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
  stepping_ = oneSubstep_ = endDone_ = gravityDue_ = false;
  return steps;
}

void DynamicsWorld::updateActivationState(btScalar timeStep) {
  const bool fuse =
      stepping_ && oneSubstep_ && !m_internalTickCallback && !m_synchronizeAllMotionStates;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->updateDeactivation(timeStep);
    if (body->wantsSleeping()) {
      if (body->isStaticOrKinematicObject()) {
        body->setActivationState(ISLAND_SLEEPING);
      } else {
        if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
        if (body->getActivationState() == ISLAND_SLEEPING) {
          body->setAngularVelocity(btVector3(0, 0, 0));
          body->setLinearVelocity(btVector3(0, 0, 0));
        }
      }
    } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
      body->setActivationState(ACTIVE_TAG);
    }
    if (!fuse) continue;
    if (body->getMotionState() && body->isActive()) synchronizeSingleMotionState(body);
    body->clearForces();
  }
  endDone_ = fuse;
}

void DynamicsWorld::synchronizeMotionStates() {
  if (!endDone_) btDiscreteDynamicsWorld::synchronizeMotionStates();
}

void DynamicsWorld::clearForces() {
  if (!endDone_) btDiscreteDynamicsWorld::clearForces();
  endDone_ = false;
}

void DynamicsWorld::applyGravity() {
  if (stepping_ && !m_internalPreTickCallback)
    gravityDue_ = true;
  else
    btDiscreteDynamicsWorld::applyGravity();
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  // The weights once for the whole step, however many substeps it takes.
  const bool gravity = gravityDue_;
  gravityDue_ = false;
  bool swept = false;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (gravity && body->isActive()) body->applyGravity();
    swept = swept || body->getCcdSquareMotionThreshold() != 0;
    if (!body->isStaticOrKinematicObject()) body->applyDamping(timeStep);
    // What the predictive pass leaves behind when no body sweeps (it sets it first when one does).
    body->setHitFraction(1);
  }
  getDispatchInfo().m_useContinuous = swept;
  if (!swept) return;
  // The predicted poses the sweeps start from, after the damping, as Bullet's own pass has them.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isStaticOrKinematicObject())
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  // The step's motion prediction has just said whether any body sweeps.
  if (getDispatchInfo().m_useContinuous || m_predictiveManifolds.size() > 0) {
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    return;
  }
  // The hit fractions, all the full pass leaves behind when no body sweeps, are set already.
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  if (getDispatchInfo().m_useContinuous) {
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    return;
  }
  if (advancedInSolve_) {
    // The solve advanced every body in an awake island but the solver's own. Those in sleeping
    // islands are asleep, which the pass skips but for their hit fraction, set to one already
    // when the islands were found.
    advancedInSolve_ = false;
    for (int i = 0; i < solved_.size(); ++i) Advance(solved_[i], timeStep);
    solved_.resize(0);
    return;
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    Advance(m_nonStaticRigidBodies[i], timeStep);
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  // Joints, one island for the world, or another solver: Bullet's own pass.
  if (getNumConstraints() > 0 || !m_islandManager->getSplitIslands() ||
      m_constraintSolver->getSolverType() != BT_SEQUENTIAL_IMPULSE_SOLVER) {
    btDiscreteDynamicsWorld::solveConstraints(info);
    return;
  }
  m_sortedConstraints.resize(0);
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
  // Without sweeps nothing comes between the solve and the pose pass.
  advancedInSolve_ = !getDispatchInfo().m_useContinuous;
  solved_.resize(0);
  IslandSolve islands(m_constraintSolver, info, getDebugDrawer(), m_dispatcher1, batchBodies_,
                      batchManifolds_, advancedInSolve_ ? &solved_ : nullptr);
  m_islandManager->buildAndProcessIslands(m_dispatcher1, this, &islands);
  islands.Solve();
  m_constraintSolver->allSolved(info, getDebugDrawer());
}

void DynamicsWorld::updateAabbs() {
  const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold,
                        gContactBreakingThreshold);
  const btVector3 room(kBoundsRoom, kBoundsRoom, kBoundsRoom);
  const bool swept = getDispatchInfo().m_useContinuous;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    const bool rigid = object->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                       !object->isStaticOrKinematicObject();
    if (!proxy || !rigid || swept) {
      updateSingleAabb(object);
      continue;
    }
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    lo -= reach;
    hi += reach;
    const btVector3& held0 = proxy->m_aabbMin;
    const btVector3& held1 = proxy->m_aabbMax;
    if (held0.x() <= lo.x() && held0.y() <= lo.y() && held0.z() <= lo.z() && hi.x() <= held1.x() &&
        hi.y() <= held1.y() && hi.z() <= held1.z())
      continue;
    if ((hi - lo).length2() >= btScalar(1e12)) {
      updateSingleAabb(object);  // Bullet's own handling of a body gone astray
      continue;
    }
    m_broadphasePairCache->setAabb(proxy, lo - room, hi + room, m_dispatcher1);
  }
}

}  // namespace engine
