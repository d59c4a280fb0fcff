#pragma once
// What the window shows, as pixels: reads the current GL framebuffer and writes it as a PNG
// (libpng). Needs a current GL context.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameCapture {
 public:
  // RGBA rows from the top of the picture down.
  [[nodiscard]] static std::vector<uint8_t> ReadPixels(int width, int height);
  // An error text, empty on success. The file is written whole or not at all.
  [[nodiscard]] static std::string SavePng(const std::string& file, int width, int height,
                                           const std::vector<uint8_t>& rgbaTopDown);
};

}  // namespace engine
