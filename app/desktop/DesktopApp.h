#pragma once
// The desktop front end: an SDL2 window with an OpenGL context, the real-time frame loop,
// and input (mouse as the on-screen joystick and button taps, WASD/arrows, a gamepad stick).

namespace horde {

class DesktopApp {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  // Opens the window and runs frames until the game quits; the process exit code.
  int Run();
};

}  // namespace horde
