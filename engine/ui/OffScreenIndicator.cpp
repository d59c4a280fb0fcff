#include "engine/ui/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

OffScreenIndicator::Placement OffScreenIndicator::Place(Vector3 p, Vector2 screen, float padding,
                                                        float topBand) {
  Placement out;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return out;
  bool behind = p.z < 0.0f;
  out.onScreen = !behind && p.x >= 0.0f && p.x <= screen.x && p.y >= 0.0f && p.y <= screen.y;
  Vector2 centre = screen * 0.5f;
  Vector2 d = Vector2(p.x, p.y) - centre;
  // Behind the camera the projection is mirrored through the centre; undo that to point the
  // right way.
  if (behind) d = -d;
  if (std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f) d = Vector2(0.0f, -1.0f);  // straight behind
  out.angle = std::atan2(d.y, d.x) * Math::Rad2Deg;
  if (out.angle <= -180.0f) out.angle += 360.0f;  // (-180, 180]: a -0 offset reads as left
  if (out.onScreen) {
    out.position = Vector2(p.x, p.y);
    return out;
  }
  Vector2 half = glm::max(centre - Vector2(std::max(0.0f, padding)), Vector2(0.0f));
  // Upwards the room ends under the top band (never below the centre).
  const float up = std::max(0.0f, half.y - std::clamp(topBand, 0.0f, 1.0f) * screen.y);
  float sx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : INFINITY;
  float sy = std::abs(d.y) > 1e-6f ? (d.y > 0.0f ? up : half.y) / std::abs(d.y) : INFINITY;
  out.position = centre + d * std::min(sx, sy);
  return out;
}

bool OffScreenIndicator::Refresh() {
  Transform* t = target.get();
  std::function<Vector3(Vector3)> project = projection;
  if (!project) {
    if (Camera* cam = Camera::main())
      project = [cam](Vector3 w) { return cam->WorldToScreenPoint(w); };
  }
  if (!t || !project) {
    placement_ = Placement{};
    placement_.onScreen = true;  // nothing to point at: no arrow
    ShowArrow(false);
    return false;
  }
  placement_ = Place(project(t->position()), Canvas::ScreenSize(), edgePadding, topBand);
  if (RectTransform* a = arrow.get(); a && !placement_.onScreen) {
    const Canvas* c = a->gameObject()->GetComponentInParent<Canvas>();
    float f = c ? c->scaleFactor() : 1.0f;
    a->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    a->SetAnchoredPosition(placement_.position / (f > 0.0f ? f : 1.0f));
    a->transform()->SetLocalRotation(Math::Euler(0.0f, 0.0f, placement_.angle));
  }
  ShowArrow(!placement_.onScreen);
  return true;
}

void OffScreenIndicator::LateUpdate() { Refresh(); }

// Otherwise the arrow would stay as the last Refresh left it.
void OffScreenIndicator::OnDisable() { ShowArrow(false); }

void OffScreenIndicator::ShowArrow(bool show) {
  RectTransform* a = arrow.get();
  if (!a) return;
  GameObject* go = a->gameObject();
  // The arrow may be this object itself; then only its look would go, not the indicator.
  if (go == gameObject()) return;
  if (go->activeSelf() != show) go->SetActive(show);
}

}  // namespace engine
