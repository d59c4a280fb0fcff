/*
 * Walks the transform tree under each active world-space root canvas and turns enabled images and
 * texts into screen rectangles for the given camera. Collect works out one focal length for the
 * whole pass, CollectNode recurses with it and appends to a shared list, and a final sort puts the
 * farthest items first.
 */
#include "engine/render/WorldUiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Appends a node's own items before its children's, so items of equal depth keep parent-first
// order through the stable sort.
void CollectNode(const Transform* t, const Camera& cam, float focal,
                 std::vector<WorldUiItem>& out) {
  const GameObject* go = t->gameObject();
  // An inactive object ends the walk for its whole subtree, while a disabled component hides only
  // itself.
  if (!go->activeInHierarchy()) return;
  const Image* image = go->GetComponent<Image>();
  if (image && !image->isActiveAndEnabled()) image = nullptr;
  const Text* text = go->GetComponent<Text>();
  if (text && !text->isActiveAndEnabled()) text = nullptr;
  if (image || text) {
    const Vector3 p = cam.WorldToScreenPoint(t->position());
    if (p.z > cam.nearClipPlane && std::isfinite(p.x) && std::isfinite(p.y)) {
      WorldUiItem item;
      item.depth = p.z;
      // With a 1080-pixel-high view and a 90 degree field, focal is 540; scale 0.01 at depth 10
      // gives 0.54 pixels per unit, so 200 units span 108 pixels.
      item.pixelsPerUnit = std::abs(t->lossyScale().x) * focal / p.z;
      Vector2 size(0.0f), pivot(0.5f);
      if (const RectTransform* rt = go->GetComponent<RectTransform>()) {
        size = rt->Size();
        pivot = rt->pivot;
      }
      const Vector2 px = size * item.pixelsPerUnit;
      item.rect = Rect{p.x - px.x * pivot.x, p.y - px.y * pivot.y, px.x, px.y};
      if (image) {
        item.image = image;
        out.push_back(item);
      }
      if (text) {
        item.image = nullptr;
        item.text = text;
        out.push_back(item);
      }
    }
  }
  for (const Transform* child : t->children()) CollectNode(child, cam, focal, out);
}

}  // namespace

std::vector<WorldUiItem> WorldUiLayout::Collect(const Camera& cam) {
  std::vector<WorldUiItem> out;
  // Pixels per world unit at depth 1.
  const float focal = static_cast<float>(cam.pixelHeight()) * 0.5f /
                      std::tan(cam.fieldOfView * 0.5f * Math::Deg2Rad);
  for (const Canvas* c : Canvas::RootCanvases()) {
    if (!c->isActiveAndEnabled() || c->renderMode != Canvas::RenderMode::WorldSpace) continue;
    CollectNode(c->transform(), cam, focal, out);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const WorldUiItem& a, const WorldUiItem& b) { return a.depth > b.depth; });
  return out;
}

}  // namespace engine
