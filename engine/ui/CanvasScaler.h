#pragma once
// How a canvas scales with the screen. With ScaleWithScreenSize, a screen of the reference
// resolution has scale factor 1; other screens scale by their width (match 0), their height
// (match 1) or a blend of the two measured in octaves, so halfway between a screen twice as wide
// and one twice as tall is 1.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler final : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;   // 0 = by width, 1 = by height
  float constantScaleFactor = 1.0f;  // for ConstantPixelSize

  // Canvas units per pixel inverse: pixels per canvas unit for a screen of `screen` pixels.
  float ScaleFactorFor(Vector2 screen) const;
};

}  // namespace engine
