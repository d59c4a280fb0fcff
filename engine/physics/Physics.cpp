/*
 * Hands the static physics calls to the single PhysicsWorld, which is built the first time one of
 * them needs it, so no state is kept here. Range checks, syncing and filtering happen in the
 * world.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(Vector3 value) { PhysicsWorld::Get().SetGravity(value); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return PhysicsWorld::Get().GetIgnoreLayerCollision(a, b);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  // The world writes through this pointer only when something is hit, so a miss leaves the
  // caller's hit as it was.
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}
std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::Simulate(float seconds) {
  // Zero, negative and NaN durations all fail this test, so nothing is stepped and no events are
  // raised.
  if (seconds > 0.0f) PhysicsWorld::Get().Step(seconds);
}
int Physics::ContactPairCount() { return PhysicsWorld::Get().ContactPairCount(); }

}  // namespace engine
