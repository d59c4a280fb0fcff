/*
 * Projects the images and texts of world-space canvases to screen rectangles and keeps chosen
 * texts from covering one another. Collect walks the transforms under each active root canvas,
 * adds an item per shown image or text and sorts them. KeepClear then shifts rects of such a list
 * in place, with text sizes from the caller's `measure`.
 */
#include "engine/render/WorldUiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Parent before children. An inactive object ends the walk for its whole subtree, while a disabled
// image or text loses just its own item.
void CollectNode(const Transform* t, const Camera& cam, float focal,
                 std::vector<WorldUiItem>& out) {
  const GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  const Image* image = go->GetComponent<Image>();
  if (image && !image->isActiveAndEnabled()) image = nullptr;
  const Text* text = go->GetComponent<Text>();
  if (text && !text->isActiveAndEnabled()) text = nullptr;
  if (image || text) {
    const Vector3 p = cam.WorldToScreenPoint(t->position());
    // Tested before the division by p.z below, which would blow up near depth 0.
    if (p.z > cam.nearClipPlane && std::isfinite(p.x) && std::isfinite(p.y)) {
      WorldUiItem item;
      item.depth = p.z;
      // A view 1000 pixels high with a 90 degree field of view has focal 500, so scale 0.01 at
      // depth 5 gives 0.01 * 500 / 5 = 1 pixel per unit.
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
  // Stable, so items of equal depth keep their hierarchy order, an object's image ahead of its own
  // text.
  std::stable_sort(out.begin(), out.end(),
                   [](const WorldUiItem& a, const WorldUiItem& b) { return a.depth > b.depth; });
  return out;
}

void WorldUiLayout::KeepClear(std::vector<WorldUiItem>& items,
                              const std::function<Vector2(const WorldUiItem&)>& measure,
                              float screenWidth) {
  std::vector<WorldUiItem*> texts;
  for (WorldUiItem& item : items)
    if (item.text && item.text->keepClear) texts.push_back(&item);
  // The order decides who yields: later texts move around earlier ones. shownOrder counts first,
  // the instance id settles ties.
  std::stable_sort(texts.begin(), texts.end(), [](const WorldUiItem* a, const WorldUiItem* b) {
    const Text& x = *a->text;
    const Text& y = *b->text;
    if (x.shownOrder != y.shownOrder) return x.shownOrder < y.shownOrder;
    return x.InstanceId() < y.InstanceId();
  });
  std::vector<Rect> placed;
  placed.reserve(texts.size());
  for (WorldUiItem* item : texts) {
    const Vector2 size = measure(*item);
    const Vector2 origin = RenderLayout::TextOrigin(item->rect, size, item->text->alignment);
    Rect block{origin.x, origin.y, size.x, size.y};
    const float anchor = item->rect.x + item->rect.width * 0.5f;
    if (screenWidth > 0.0f && anchor >= 0.0f && anchor <= screenWidth) {
      // A speaker at the screen's side still has its whole line read (one off it is not shown).
      const float x = std::clamp(block.x, 0.0f, std::max(0.0f, screenWidth - block.width));
      item->rect.x += x - block.x;
      block.x = x;
    }
    const float gap = std::max(1.0f, size.y * 0.08f);
    // Each move lands the block on top of one placed block, so a pass per placed one is enough.
    for (size_t pass = 0; pass <= placed.size(); ++pass) {
      bool moved = false;
      for (const Rect& p : placed) {
        if (!block.Overlaps(p)) continue;
        // Over a placed block at y 100, 20 high, a gap of 1.6 puts this one at y 121.6.
        const float up = p.y + p.height + gap - block.y;
        block.y += up;
        item->rect.y += up;
        moved = true;
      }
      if (!moved) break;
    }
    placed.push_back(block);
  }
}

}  // namespace engine
