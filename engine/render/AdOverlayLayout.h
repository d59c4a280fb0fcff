#pragma once
// Where the advert overlay puts its parts on a screen of a given size (pixels, origin
// bottom-left). The renderer draws it; the window's input hit-tests the same rects.
#include <string>

#include "engine/ui/Rect.h"

namespace engine {

struct AdOverlayLayout {
  Rect screen;
  Rect panel;
  Rect title;
  Rect countdown;
  Rect watchButton;
  Rect closeButton;
  float fontPixels = 24.0f;

  static AdOverlayLayout For(float screenWidth, float screenHeight);
  static std::string CountdownText(float secondsLeft);

  enum class Hit { None, Watch, Close };
  Hit HitTest(float x, float y) const;
};

}  // namespace engine
