/*
 * Builds a Bullet world by hand and fills it with fixed objects and upright capsules. The world
 * keeps raw pointers only, so the vectors here own each shape, object and body for as long as the
 * world uses them.
 */
#include "bench/support/BareBulletWorld.h"

namespace bench {

BareBulletWorld::BareBulletWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  world_->setGravity(btVector3(0, -9.81f, 0));
}

BareBulletWorld::~BareBulletWorld() {
  // Objects leave the world while it still exists. Members then die in reverse order of
  // declaration: bodies, statics and shapes, then the world, then the parts it was built from.
  for (auto& b : bodies_) world_->removeRigidBody(b.get());
  for (auto& o : statics_) world_->removeCollisionObject(o.get());
}

void BareBulletWorld::AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger) {
  // Ownership passes here, so each call needs its own heap-allocated shape; the same pointer given
  // twice would be deleted twice.
  shapes_.emplace_back(shape);
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(shape);
  obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  world_->addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  statics_.push_back(std::move(obj));
}

void BareBulletWorld::AddCapsules(float radius, float cylinder, const std::vector<btVector3>& at) {
  // All bodies of one call share this shape and its inertia, worked out once for mass 1.
  auto* capsule = new btCapsuleShape(radius, cylinder);
  shapes_.emplace_back(capsule);
  btVector3 inertia;
  capsule->calculateLocalInertia(1.0f, inertia);
  for (const btVector3& p : at) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, capsule, inertia);
    info.m_startWorldTransform.setOrigin(p);
    auto body = std::make_unique<btRigidBody>(info);
    body->setAngularFactor(0.0f);
    world_->addRigidBody(body.get());
    bodies_.push_back(std::move(body));
  }
}

}  // namespace bench
