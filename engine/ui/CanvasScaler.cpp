/*
 * Turns a screen size into pixels per canvas unit, with 1 as the fallback for sizes that are not
 * positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize)
    return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
      screen.y <= 0.0f)
    return 1.0f;
  float match = Math::Clamp01(matchWidthOrHeight);
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  // With a width ratio of 4, a height ratio of 1 and match 0.5, the logs 2 and 0 blend to 1,
  // giving factor 2.
  return std::exp2(logW + (logH - logW) * match);
}

}  // namespace engine
