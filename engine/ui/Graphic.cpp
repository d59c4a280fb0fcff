/*
 * Wraps the colour in tweens whose getters and setters work on this graphic, which is also set as
 * their target.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() { return RectTransform::Ensure(gameObject()); }

Tween& Graphic::ColorTo(Color end, float duration) {
  return Tween::To<Color>([this] { return color; }, [this](Color c) { color = c; }, end, duration)
      .SetTarget(this);
}

// Leaves red, green and blue alone, whereas ColorTo overwrites all four channels.
Tween& Graphic::FadeTo(float alpha, float duration) {
  return Tween::To<float>([this] { return color.a; }, [this](float a) { color.a = a; }, alpha,
                          duration)
      .SetTarget(this);
}

}  // namespace engine
