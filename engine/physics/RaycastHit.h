#pragma once
// What Physics::Raycast found.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
  Vector3 point{0.0f};             // world space
  Vector3 normal{0.0f};            // of the surface hit, world space
  float distance = 0.0f;           // from the ray's origin
};

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

}  // namespace engine
