#pragma once
// How a value tween blends its start and end values. Integers are rounded to the nearest whole
// number, so a counting text only ever sees whole steps. The ends are exact: progress 0 gives
// the start value and progress 1 the end value, whatever rounding the blend would add.
#include <cmath>
#include <type_traits>

namespace engine {

template <class T>
struct TweenValue {
  static T Lerp(const T& from, const T& to, float e) {
    if (e == 0.0f) return from;
    if (e == 1.0f) return to;
    if constexpr (std::is_integral_v<T>) {
      double v = static_cast<double>(from) +
                 (static_cast<double>(to) - static_cast<double>(from)) * static_cast<double>(e);
      return static_cast<T>(std::llround(v));
    } else if constexpr (std::is_floating_point_v<T>) {
      return from + (to - from) * static_cast<T>(e);
    } else {
      return from + (to - from) * e;
    }
  }
  // End value of a relative tween.
  static T Add(const T& a, const T& b) { return static_cast<T>(a + b); }
};

}  // namespace engine
