#pragma once
// Ease curves of the tweens: each maps the linear progress t in [0, 1] to the eased progress,
// with f(0) = 0 and f(1) = 1. The Back and Elastic curves leave [0, 1] on the way.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class Ease : int32_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
  OutBounce,
};

class Easing {
 public:
  // The ease a new tween gets unless it sets another.
  static constexpr Ease kDefault = Ease::OutQuad;
  static float Evaluate(Ease ease, float t);
  // "OutQuad" and the like; nullopt for an unknown name (used when reading authored tweens).
  static std::optional<Ease> FromName(const std::string& name);
  static const char* Name(Ease ease);
};

}  // namespace engine
