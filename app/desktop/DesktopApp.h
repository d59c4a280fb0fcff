#pragma once
// The desktop front end: an SDL2 window with an OpenGL context, the real-time frame loop,
// and input (mouse as the on-screen joystick, button taps and list drags, WASD/arrows, a
// gamepad; Esc / pad B go back, Enter / pad A confirm, F11 or Alt+Enter toggle fullscreen).
// Losing focus silences the music and pauses a running level.
#include <functional>
#include <optional>
#include <string>

namespace horde {

class DesktopApp {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  // Saves what the window shows now to a PNG file; an error text, empty on success.
  using Capture = std::function<std::string(const std::string& file)>;

  // Opens the window and runs frames until the game quits; the process exit code.
  int Run();
  // Opens the window and hands `scenario` a capture of it: the scenario steps the game on its
  // own clock, and each capture draws a fresh frame first. None when no window can be opened.
  std::optional<int> RunScenario(const std::function<int(Capture)>& scenario);
};

}  // namespace horde
