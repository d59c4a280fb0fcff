#pragma once
// The size of the screen the game draws to, in pixels. The desktop app writes the window's
// size here; headless runs keep the virtual default, a 1080 x 1920 portrait phone screen.
namespace engine {

class Screen {
 public:
  static inline int width = 1080;
  static inline int height = 1920;
  // Width over height; 0 for a degenerate size.
  static float aspect() { return height > 0 ? static_cast<float>(width) / height : 0.0f; }
};

}  // namespace engine
