#pragma once
// A UI picture: a sprite by catalogue name, tinted by the colour. A Filled image shows only the
// part given by its fill amount (0 = nothing, 1 = all), cut by its fill method: bars for
// Horizontal and Vertical, a sweep around the centre for Radial360.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Tween;

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::string sprite;  // empty: a plain rectangle of the colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // which edge or corner the fill starts from (0 = left / bottom / top)
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount);
  // Tweens the fill amount; the image is the target.
  Tween& FillTo(float end, float duration);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
