#pragma once
// A perspective camera at its object's position, looking along its forward (+Z), up along its
// up (+Y); scale is ignored. Projections use the screen size (Screen) unless an aspect ratio was
// fixed with SetAspect. Screen points are in pixels from the bottom-left corner, x to the right,
// y up, with z the depth along the camera's forward in world units (negative behind the camera:
// x and y are then mirrored, as for any perspective projection).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  // Width over height: the screen's, unless fixed.
  float aspect() const;
  void SetAspect(float widthOverHeight);
  void ResetAspect();
  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The inverse: screen x, y in pixels and z the depth in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // As WorldToScreenPoint, with x and y in [0, 1] across the view.
  Vector3 WorldToViewportPoint(Vector3 world) const;

  // World to camera space (x right, y up, z forward).
  glm::mat4 worldToCameraMatrix() const;
  // Camera space to OpenGL clip space (near plane at depth -1, far at +1).
  glm::mat4 projectionMatrix() const;

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  float fixedAspect_ = 0.0f;  // 0: follow the screen
};

}  // namespace engine
