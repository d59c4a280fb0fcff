#include "engine/core/Math.h"

#include <cmath>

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
  return Normalized(glm::quat_cast(m));
}

Quaternion GroundLookRotation(Vector3 forward) {
  const float length2 = forward.x * forward.x + forward.z * forward.z;
  if (!(length2 > 1e-10f) || !std::isfinite(length2)) return Identity();
  // The heading's cosine and sine give the half turn's: the larger of w and y from its square
  // root (w unless the heading points backwards, as quat_cast picks it), the other from
  // sin = 2 w y.
  const float inverse = 1.0f / std::sqrt(length2);
  const float c = forward.z * inverse, s = forward.x * inverse;
  if (c >= 0.0f) {
    const float w = std::sqrt((1.0f + c) * 0.5f);
    return Quaternion(w, 0.0f, s * 0.5f / w, 0.0f);
  }
  const float y = std::sqrt((1.0f - c) * 0.5f);
  return Quaternion(s * 0.5f / y, 0.0f, y, 0.0f);
}

}  // namespace engine::Math
