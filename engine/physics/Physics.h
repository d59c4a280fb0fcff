#pragma once
// The physics world's settings and queries. The world steps once per engine fixed step
// (Time::fixedDeltaTime, in the Physics phase, after FixedUpdate) and then raises the contact
// events: for each pair of colliders that started or stopped touching since the previous step,
// OnCollisionEnter/Exit (solid pairs) or OnTriggerEnter/Exit (pairs with a trigger) on every
// component of both objects (and of the objects of their bodies, if those differ), disabled
// components included. A pair reports only when one side has a Rigidbody; a solid pair needs
// a non-kinematic one. Runtime::Reset empties the world and restores these settings.
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int AllLayers = -1;

  static Vector3 gravity();
  static void SetGravity(Vector3 value);  // default (0, -9.81, 0)

  // The collision matrix: colliders on layers a and b never touch when ignored. Symmetric.
  // Takes effect at the next step.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // The nearest collider hit by the ray within maxDistance whose layer is in layerMask.
  // Queries see the world as it will be stepped next (transforms are read first).
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = AllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static bool Raycast(Vector3 origin, Vector3 direction,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = AllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // Colliders whose shapes overlap the sphere, each once.
  static std::vector<Collider*> OverlapSphere(
      Vector3 center, float radius, int layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  // Steps the world by `seconds` now and raises the contact events. The engine does this every
  // fixed step; call it only for tools and benchmarks that drive physics without the runtime.
  static void Simulate(float seconds);
  // Touching pairs after the last step (solid and trigger), for diagnostics and tests.
  static int ContactPairCount();
};

}  // namespace engine
