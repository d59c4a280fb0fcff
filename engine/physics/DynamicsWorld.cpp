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
  // The step's motion prediction has just said whether any body sweeps.
  if (getDispatchInfo().m_useContinuous || m_predictiveManifolds.size() > 0) {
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
