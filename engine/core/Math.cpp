#include "engine/core/Math.h"

namespace engine::Math {

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = Normalized(forward);
  if (SqrMagnitude(f) == 0.0f) return Identity();
  Vector3 r = glm::cross(up, f);
  if (SqrMagnitude(r) < 1e-10f) {
    // forward is parallel to up: pick any perpendicular right vector
    r = glm::cross(Vector3(1, 0, 0), f);
    if (SqrMagnitude(r) < 1e-10f) r = glm::cross(Vector3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: x = right, y = up, z = forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine::Math
