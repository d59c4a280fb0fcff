#pragma once
// Points at a target that is off the screen: each LateUpdate it projects the target with the
// main camera (or the projection given), and when the target is outside the screen, or behind
// the camera, it shows `arrow` on the screen edge towards the target, turned to point at it.
// On screen, or without a target or camera, the arrow is hidden; so it is when the indicator is
// switched off.
//
// The arrow is a RectTransform under a screen-space canvas whose parent fills that canvas: the
// indicator pins it to the lower-left corner and moves it in canvas units. Its angle is about z,
// in degrees counter-clockwise from +x (right), so an arrow drawn pointing right points at the
// target.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class RectTransform;
class Transform;

class OffScreenIndicator : public Behaviour {
 public:
  struct Placement {
    bool onScreen = false;
    Vector2 position{0.0f};  // screen pixels, on the edge inset by the padding (off screen only)
    float angle = 0.0f;      // degrees counter-clockwise from +x, in (-180, 180]
  };

  Ref<Transform> target;
  Ref<RectTransform> arrow;
  float edgePadding = 60.0f;  // pixels between the arrow and the screen edge
  // A band along the top kept clear as well (a HUD there), as a fraction of the screen's height.
  float topBand = 0.0f;
  // World point -> screen point (pixels from the lower-left, z = depth, negative behind).
  // Unset: the main camera's WorldToScreenPoint.
  std::function<Vector3(Vector3)> projection;

  // The last placement computed.
  const Placement& placement() const { return placement_; }
  bool targetOnScreen() const { return placement_.onScreen; }
  // Computes the placement now (also done each LateUpdate); false without a target or camera.
  bool Refresh();

  // Where the arrow goes for a projected point on a screen of `screen` pixels: where the line
  // from the screen's centre towards the point leaves the screen inset by `padding`, and by
  // `topBand` of the height more at the top.
  static Placement Place(Vector3 screenPoint, Vector2 screen, float padding, float topBand = 0.0f);

  void LateUpdate() override;
  void OnDisable() override;

 private:
  void ShowArrow(bool show);
  Placement placement_;
};

}  // namespace engine
