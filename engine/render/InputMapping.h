#pragma once
// Pure mapping of raw device input to what the game reads: window pixels to screen points,
// keys and gamepad axes to a joystick vector.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class InputMapping {
 public:
  static constexpr float kGamepadDeadZone = 0.18f;

  // A window point (pixels from the top-left, window units) to a screen point (drawable
  // pixels from the bottom-left), as the UI and the joystick use.
  static Vector2 WindowToScreen(float x, float y, int windowW, int windowH, int drawableW,
                                int drawableH);

  // WASD / arrows: unit length on diagonals, opposite keys cancel.
  static Vector2 KeyStick(bool up, bool down, bool left, bool right);

  // A stick's raw axes (SDL range, y down) to a joystick vector (y up), with a dead zone
  // rescaled so the value rises smoothly from its edge, and clamped to the unit circle.
  static Vector2 GamepadStick(int16_t rawX, int16_t rawY, float deadZone = kGamepadDeadZone);
};

}  // namespace engine
