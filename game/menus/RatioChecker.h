#pragma once
// Chooses how a canvas scales for the screen's shape: portrait screens taller than 9:16 (down
// to an aspect of 0.42) scale by width, so nothing is cut off at the sides; every other shape
// scales by height.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class CanvasScaler;
}  // namespace engine

class RatioChecker : public engine::Behaviour {
 public:
  static constexpr float MIN_WIDTH_ASPECT = 0.42f;
  static constexpr float MAX_WIDTH_ASPECT = 0.5625f;  // 9:16 itself scales by height

  engine::Ref<engine::Camera> uiCamera;      // found by the tag "MainCamera"
  engine::Ref<engine::CanvasScaler> scaler;  // set with the scene

  // Applies the rule for the camera's aspect (the screen's when no camera is tagged). Runs at
  // start, once the scene's references are set, and again whenever the aspect changes (a resized
  // window, fullscreen).
  void CheckScalerOnEditor();
  // 0 (by width) or 1 (by height) for an aspect ratio (width / height).
  [[nodiscard]] static float WeightFor(float aspect);

 protected:
  void Start() override { CheckScalerOnEditor(); }
  void Update() override;

 private:
  float checkedAspect_ = 0.0f;
};
