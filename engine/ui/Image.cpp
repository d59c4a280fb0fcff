/*
 * Keeps the fill amount within [0, 1], including the values a tween writes.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/tween/Tween.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  // NaN counts as an empty fill.
  fillAmount_ = std::isnan(amount) ? 0.0f : Math::Clamp01(amount);
}

Tween& Image::FillTo(float end, float duration) {
  return Tween::To<float>([this] { return fillAmount_; }, [this](float v) { SetFillAmount(v); },
                          end, duration)
      .SetTarget(this);
}

}  // namespace engine
