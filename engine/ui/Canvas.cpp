/*
 * Works out a canvas's scale and size and lists the root canvases in drawing order; in screen
 * space, size() depends on scaleFactor(), which asks an enabled CanvasScaler on the same object.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {
Vector2 Canvas::ScreenSize() {
  return Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  const CanvasScaler* s = gameObject()->GetComponent<CanvasScaler>();
  return (s && s->enabled()) ? s->ScaleFactorFor(ScreenSize()) : 1.0f;
}

Vector2 Canvas::size() const {
  if (renderMode == RenderMode::WorldSpace) {
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    return rt ? rt->sizeDelta : Vector2(100.0f, 100.0f);
  }
  // With factor 2, a 2160 x 3840 screen is 1080 x 1920 units.
  float f = scaleFactor();
  Vector2 screen = ScreenSize();
  return f > 0.0f ? screen / f : screen;
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so the canvas does not find itself; a disabled Canvas above still makes
  // this one nested.
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : GameObject::FindObjectsOfType<Canvas>())
    if (c->enabled() && c->isRootCanvas()) out.push_back(c);
  // Stable, so canvases with equal sortingOrder keep the order they were found in.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

}  // namespace engine
