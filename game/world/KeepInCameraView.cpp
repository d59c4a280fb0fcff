#include "game/world/KeepInCameraView.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"

using engine::Vector3;

void KeepInCameraView::Start() { hangLocal_ = transform()->localPosition(); }

float KeepInCameraView::DropFor(Vector3 hangAt) const {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam || maxDrop <= 0.0f) return 0.0f;
  const float limit = static_cast<float>(cam->pixelHeight()) * (1.0f - topBand);
  auto above = [&](float drop) {
    const Vector3 p = cam->WorldToScreenPoint(hangAt - Vector3(0.0f, drop, 0.0f));
    return p.z <= 0.0f || p.y > limit;  // behind the camera counts as out of view
  };
  if (!above(0.0f)) return 0.0f;
  if (above(maxDrop)) return maxDrop;
  // Lower points project lower on the screen: halve the range to about a hundredth of a unit.
  float lo = 0.0f, hi = maxDrop;
  while (hi - lo > 0.01f) {
    const float mid = 0.5f * (lo + hi);
    (above(mid) ? lo : hi) = mid;
  }
  return hi;
}

void KeepInCameraView::LateUpdate() {
  transform()->SetLocalPosition(hangLocal_);
  const float drop = DropFor(transform()->position());
  if (drop > 0.0f) transform()->SetPosition(transform()->position() - Vector3(0.0f, drop, 0.0f));
}
