/*
 * Steers the leader round a circle about the origin, working from his current position on each
 * call.
 */
#include "bench/support/CircleLevel.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace bench {

using engine::Vector3;

void CircleLevel::Awake() { ILevelController::Register(this, this); }

Vector3 CircleLevel::GetVectorTargetTouch() {
  const Vector3 p = leader ? leader->position() : Vector3(0.0f);
  const Vector3 radial = engine::Math::Normalized(Vector3(p.x, 0.0f, p.z));
  // Tangent, with a pull back onto the circle.
  const float drift = (std::sqrt(p.x * p.x + p.z * p.z) - radius) / radius;
  const Vector3 d = Vector3(-radial.z, 0.0f, radial.x) - radial * drift;
  return Vector3(d.x, d.z, 0.0f);
}

}  // namespace bench
