#include "engine/physics/DynamicsWorld.h"

namespace engine {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {}

bool DynamicsWorld::AnySwept() const {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) return true;
  return false;
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  getDispatchInfo().m_useContinuous = AnySwept();
  if (getDispatchInfo().m_useContinuous) {
    btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
    return;
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isStaticOrKinematicObject()) body->applyDamping(timeStep);
  }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  if ((getDispatchInfo().m_useContinuous && AnySwept()) || m_predictiveManifolds.size() > 0) {
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    return;
  }
  // What the full pass leaves behind when no body sweeps: every hit fraction back at one.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    m_nonStaticRigidBodies[i]->setHitFraction(1);
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  if (getDispatchInfo().m_useContinuous) {
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    return;
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    const btTransform& pose = body->getWorldTransform();
    btTransform next;
    if (body->getAngularVelocity().isZero())
      next = btTransform(pose.getBasis(), pose.getOrigin() + body->getLinearVelocity() * timeStep);
    else
      body->predictIntegratedTransform(timeStep, next);
    body->proceedToTransform(next);
  }
}

}  // namespace engine
