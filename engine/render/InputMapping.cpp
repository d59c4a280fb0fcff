/*
 * Stateless conversions that bring window, keyboard and gamepad input to one convention, with y
 * pointing up and stick vectors no longer than 1.
 */
#include "engine/render/InputMapping.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 InputMapping::WindowToScreen(float x, float y, int windowW, int windowH, int drawableW,
                                     int drawableH) {
  const float sx = windowW > 0 ? static_cast<float>(drawableW) / windowW : 1.0f;
  const float sy = windowH > 0 ? static_cast<float>(drawableH) / windowH : 1.0f;
  // With an 800 x 600 window on a 1600 x 1200 drawable, y = 100 becomes 1200 - 200 = 1000.
  return {x * sx, static_cast<float>(drawableH) - y * sy};
}

Vector2 InputMapping::KeyStick(bool up, bool down, bool left, bool right) {
  Vector2 v((right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f),
            (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f));
  const float len = glm::length(v);
  return len > 1.0f ? v / len : v;
}

Vector2 InputMapping::GamepadStick(int16_t rawX, int16_t rawY, float deadZone) {
  // The raw minimum, -32768, would land just below -1.
  auto axis = [](int16_t raw) { return std::max(-1.0f, raw / 32767.0f); };
  Vector2 v(axis(rawX), -axis(rawY));
  const float len = glm::length(v);
  deadZone = std::clamp(deadZone, 0.0f, 0.95f);
  // Also catches a centred stick, whose zero length would be divided by below.
  if (len <= deadZone) return Vector2(0.0f);
  // With a dead zone of 0.18, a length of 0.59 gives 0.41 / 0.82 = 0.5.
  const float scaled = std::min(1.0f, (len - deadZone) / (1.0f - deadZone));
  return v / len * scaled;
}

}  // namespace engine
