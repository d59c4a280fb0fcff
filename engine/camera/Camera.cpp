/*
 * Converts points between world, viewport and screen space, and builds view and projection
 * matrices from the same transform, vertical field of view and aspect. Camera space looks along
 * +z, so z is the depth in front of the camera, and the conversions pass it on in world units.
 * Enabled cameras enter one shared list, which main searches in order.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;
  return list;
}

// Keeps the projection finite for points in the camera's own plane.
float SafeDepth(float z) {
  // The sign is kept, so a point just behind the camera still projects as one behind it; exactly 0
  // counts as in front.
  constexpr float kMin = 1e-6f;
  if (std::fabs(z) >= kMin) return z;
  return z < 0.0f ? -kMin : kMin;
}

}  // namespace

float Camera::aspect() const {
  // A stored 0 means no fixed aspect, so the screen's is used, or 1 if that is not positive.
  if (fixedAspect_ > 0.0f) return fixedAspect_;
  float a = Screen::aspect();
  return a > 0.0f ? a : 1.0f;
}

void Camera::SetAspect(float widthOverHeight) {
  if (!(widthOverHeight > 0.0f) || !std::isfinite(widthOverHeight)) {
    Debug::LogError("Camera::SetAspect needs a positive width over height; ignored");
    return;
  }
  fixedAspect_ = widthOverHeight;
}

void Camera::ResetAspect() { fixedAspect_ = 0.0f; }
int Camera::pixelWidth() const { return Screen::width; }
int Camera::pixelHeight() const { return Screen::height; }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform* t = transform();
  Vector3 v = glm::inverse(t->rotation()) * (world - t->position());
  // At a field of view of 90 degrees tanHalf is 1, so a point 10 ahead and 10 up has ndcY 1 and
  // viewport y 1, the top edge.
  const float tanHalf = std::tan(0.5f * fieldOfView * Math::Deg2Rad);
  const float z = SafeDepth(v.z);
  const float ndcX = v.x / (z * tanHalf * aspect());
  const float ndcY = v.y / (z * tanHalf);
  // Returns the true depth, not the adjusted one, so a negative z marks a point behind the camera.
  return Vector3(0.5f * (ndcX + 1.0f), 0.5f * (ndcY + 1.0f), v.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 p = WorldToViewportPoint(world);
  return Vector3(p.x * pixelWidth(), p.y * pixelHeight(), p.z);
}

// Reverses WorldToScreenPoint. The z of the input is depth along the view axis, not distance along
// the ray; at 0, every pixel gives the camera's own position.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Transform* t = transform();
  const float w = static_cast<float>(std::max(1, pixelWidth()));
  const float h = static_cast<float>(std::max(1, pixelHeight()));
  const float tanHalf = std::tan(0.5f * fieldOfView * Math::Deg2Rad);
  const float ndcX = 2.0f * screen.x / w - 1.0f;
  const float ndcY = 2.0f * screen.y / h - 1.0f;
  Vector3 v(ndcX * screen.z * tanHalf * aspect(), ndcY * screen.z * tanHalf, screen.z);
  return t->position() + t->rotation() * v;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  glm::mat4 r = glm::mat4_cast(glm::inverse(t->rotation()));
  // The translation acts first and the rotation second, the same order as in WorldToViewportPoint.
  return r * glm::translate(glm::mat4(1.0f), -t->position());
}

glm::mat4 Camera::projectionMatrix() const {
  float nearZ = std::max(1e-4f, nearClipPlane);
  // Far is kept beyond near, as equal planes would divide by zero: 0 for both becomes 0.0001 and
  // 0.0001001.
  float farZ = std::max(nearZ * 1.001f, farClipPlane);
  return glm::perspectiveLH_NO(fieldOfView * Math::Deg2Rad, aspect(), nearZ, farZ);
}

Camera* Camera::main() {
  // The earliest enabled match wins. A camera that is disabled and enabled again moves to the end
  // of the list.
  for (Camera* c : Cameras())
    if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

void Camera::OnEnable() {
  auto& list = Cameras();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
  auto& list = Cameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Removes the pointer before it dangles; if OnDisable already ran, there is nothing left to erase.
Camera::~Camera() { OnDisable(); }

}  // namespace engine
