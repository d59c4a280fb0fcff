/*
 * Computes UI rectangles from anchors, pivot, sizeDelta and the transform's local position and
 * scale. Nothing is cached: FrameOf climbs to the root canvas and builds the frames on the way
 * back down, so a change to a parent shows in the next query. CanvasRect reads the resulting
 * frame, and ScreenRect converts it to pixels. Rotation plays no part, so the results stay
 * axis-aligned.
 */
#include "engine/ui/RectTransform.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vector2 RectTransform::anchoredPosition() const {
  Vector3 p = transform()->localPosition();
  return {p.x, p.y};
}

// Keeps local z, so a layout move does not disturb depth.
void RectTransform::SetAnchoredPosition(Vector2 p) {
  Vector3 l = transform()->localPosition();
  transform()->SetLocalPosition({p.x, p.y, l.z});
}

void RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {0.0f, 0.0f};
  pivot = {0.5f, 0.5f};
  SetAnchoredPosition({0.0f, 0.0f});
}

// With parent size P, anchors span A = P * (anchorMax - anchorMin) starting at P * anchorMin;
// the element's lower-left corner sits at anchored position - pivot * size from the pivot's
// anchor reference point. Offsets are those corners measured from their own anchors.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta * pivot; }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta * (Vector2(1.0f) - pivot);
}

// The size must be set first, as the position is derived from it. Under stretched anchors, min
// (10, 20) and max (-10, -20) with a centred pivot give sizeDelta (-20, -40) and position (0, 0).
void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
  sizeDelta = max - min;
  SetAnchoredPosition(min + sizeDelta * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Transform* p = transform()->parent();
  Vector2 parentSize = p ? FrameOf(p).size : Canvas::ScreenSize();
  int i = axis == Axis::Horizontal ? 0 : 1;
  // In a parent 800 wide, anchors 0 and 1 span 800, so a size of 200 needs sizeDelta -600; with
  // coinciding anchors the span is 0 and sizeDelta is the size.
  float span = parentSize[i] * (anchorMax[i] - anchorMin[i]);
  sizeDelta[i] = size - span;
}

Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
  return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

Vector2 RectTransform::Size() const {
  const Transform* p = transform()->parent();
  return SizeIn(p ? FrameOf(p).size : Canvas::ScreenSize());
}

RectTransform::Frame RectTransform::FrameOf(const Transform* t) {
  const GameObject* go = t->gameObject();
  // The climb stops at a root canvas; a nested one is treated like an ordinary object.
  if (const Canvas* c = go->GetComponent<Canvas>(); c && c->isRootCanvas()) {
    return Frame{Vector2(0.0f), Vector2(1.0f), c->size()};
  }
  const Transform* parent = t->parent();
  if (!parent) return Frame{Vector2(0.0f), Vector2(1.0f), Canvas::ScreenSize()};
  Frame p = FrameOf(parent);
  Vector3 ls = t->localScale();
  Vector2 scale = p.scale * Vector2(ls.x, ls.y);
  Vector3 lp = t->localPosition();
  if (const RectTransform* rt = go->GetComponent<RectTransform>()) {
    Vector2 size = rt->SizeIn(p.size);
    Vector2 a0 = p.size * rt->anchorMin, a1 = p.size * rt->anchorMax;
    Vector2 pivotLocal = a0 + (a1 - a0) * rt->pivot + Vector2(lp.x, lp.y);
    // The pivot is placed in the parent's scale, the corner in the element's own, so scaling
    // leaves the pivot in place. A centred 100 x 100 element in an 800 x 600 parent starts at
    // (350, 250); at local scale 2 it starts at (300, 200).
    Vector2 origin = p.origin + p.scale * pivotLocal - scale * (rt->pivot * size);
    return Frame{origin, scale, size};
  }
  Vector2 pivotLocal = p.size * 0.5f + Vector2(lp.x, lp.y);
  Vector2 origin = p.origin + p.scale * pivotLocal - scale * (p.size * 0.5f);
  return Frame{origin, scale, p.size};
}

Rect RectTransform::CanvasRect() const {
  Frame f = FrameOf(transform());
  Vector2 s = f.size * f.scale;
  return Rect{f.origin.x, f.origin.y, s.x, s.y};
}

Rect RectTransform::ScreenRect() const {
  Rect r = CanvasRect();
  // Units are those of the root canvas; nested canvases share them.
  const Canvas* root = nullptr;
  // Later matches overwrite earlier ones, so the topmost canvas wins.
  for (const Transform* t = transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  if (!root || root->renderMode == Canvas::RenderMode::WorldSpace) return r;
  float f = root->scaleFactor();
  return Rect{r.x * f, r.y * f, r.width * f, r.height * f};
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

RectTransform* RectTransform::Ensure(GameObject* go) {
  assert(go && "RectTransform::Ensure of a null GameObject");
  if (!go) return nullptr;
  if (RectTransform* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

}  // namespace engine
