#pragma once
// Vectors and rotations of the engine (GLM underneath). Y is up; +Z is forward.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

namespace Math {
inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
  float d = target - current;
  if (d <= maxDelta && d >= -maxDelta) return target;
  return current + (d > 0 ? maxDelta : -maxDelta);
}

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }
// Euler angles in degrees, applied Z, then X, then Y (yaw last), like a level editor's gizmo.
inline Quaternion Euler(float xDeg, float yDeg, float zDeg) {
  return glm::angleAxis(yDeg * Deg2Rad, Vector3(0, 1, 0)) *
         glm::angleAxis(xDeg * Deg2Rad, Vector3(1, 0, 0)) *
         glm::angleAxis(zDeg * Deg2Rad, Vector3(0, 0, 1));
}
// Rotation whose forward (+Z) points along `forward`, keeping `up` as close as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0, 1, 0));
// LookRotation(forward) for a heading on the ground: a turn about y alone, with y ignored, in a
// fraction of the work (the same rotation and sign within float rounding). Identity for a
// heading shorter than 1e-5 or not finite.
Quaternion GroundLookRotation(Vector3 forward);
inline float Magnitude(Vector3 v) { return glm::length(v); }
inline float SqrMagnitude(Vector3 v) { return glm::dot(v, v); }
// glm::normalize for a rotation handed on (looked up, given to a body, stored in a transform):
// one whose squared length is already within 1e-6 of 1, as every computed rotation's is (a
// rotation normalised in float is within a few ulp), is kept as it is rather than normalised
// again at every hand-over. The error cannot build up past the bound.
inline Quaternion Normalized(Quaternion q) {
  const float d = glm::dot(q, q);
  return d > 1.0f - 1e-6f && d < 1.0f + 1e-6f ? q : glm::normalize(q);
}
inline Vector3 Normalized(Vector3 v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vector3(0.0f);
}
inline Vector3 ClampMagnitude(Vector3 v, float maxLength) {
  float m2 = glm::dot(v, v);
  if (m2 > maxLength * maxLength && m2 > 0.0f) return v * (maxLength / std::sqrt(m2));
  return v;
}
}  // namespace Math

}  // namespace engine
