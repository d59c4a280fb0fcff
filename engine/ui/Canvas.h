#pragma once
// The root of a UI tree. A screen-space canvas spans the whole screen, in canvas units of
// screen pixels divided by the scale factor of its CanvasScaler; a world-space canvas is a
// rectangle in the scene (its RectTransform's size), drawn where its transform puts it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas final : public Behaviour {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;  // higher draws on top

  // From the CanvasScaler on this object, 1 without one.
  float scaleFactor() const;
  // The canvas's size in canvas units.
  Vector2 size() const;
  // No Canvas above it: it lays out its own tree.
  bool isRootCanvas() const;

  // The screen in pixels (engine::Screen, which the desktop front end keeps at the window size).
  static Vector2 ScreenSize();
  // Active and enabled root canvases in drawing order: sortingOrder, then creation order.
  static std::vector<Canvas*> RootCanvases();
};

}  // namespace engine
