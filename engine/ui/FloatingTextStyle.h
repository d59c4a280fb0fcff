#pragma once
// How a floating combat text looks and moves: it appears at the shown position plus `offset`,
// rises `rise` world units over its life time, and fades out over the last `fadeFraction` of it.
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Color.h"

namespace engine {

struct FloatingTextStyle {
  float fontSize = 36.0f;
  Color color = Color::White();
  float lifeTime = 1.0f;  // seconds
  Vector3 offset{0.0f, 1.0f, 0.0f};
  float rise = 1.5f;
  float fadeFraction = 0.4f;   // 0: no fade, 1: fades over the whole life
  float startScale = 1.0f;     // grows (or shrinks) to 1 over the first fifth of the life
  Ease ease = Ease::OutCubic;  // of the rise
  bool unscaled = false;       // on real time, so it moves while the game is paused
  bool keepClear = false;      // the text's Text::keepClear: drawn clear of others that keep clear
};

}  // namespace engine
