/*
 * Copies the back buffer into memory and stores such a picture on disk. ReadPixels turns OpenGL's
 * bottom-up rows into the top-down order that SavePng passes to libpng. SavePng writes to a
 * neighbouring temporary file and renames it once it is complete, so a failed write leaves an
 * earlier picture in place.
 */
#include "engine/render/FrameCapture.h"

#include <SDL_opengl.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

std::vector<uint8_t> FrameCapture::ReadPixels(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reads the back buffer, so the call belongs after drawing and before the buffer swap, which
  // leaves its contents undefined.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // Flips the rows: with a height of 3, row 0 comes from row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&topDown[y * row], &bottomUp[(height - 1 - y) * row], row);
  return topDown;
}

std::string FrameCapture::SavePng(const std::string& file, int width, int height,
                                  const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
    return "no picture to save";
  const std::string partial = file + ".part";
  FILE* out = std::fopen(partial.c_str(), "wb");
  if (!out) return "cannot write " + file + ": " + std::strerror(errno);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_stdio(&image, out, 0, rgba.data(), 0, nullptr) != 0;
  // Copied before the image is freed and reused in the error text below.
  const std::string pngError = ok ? "" : image.message;
  png_image_free(&image);
  // Buffered data may not reach the disk until the close, so a failure here counts as a failed
  // write.
  const bool closed = std::fclose(out) == 0;
  std::error_code ec;
  if (!ok || !closed) {
    std::filesystem::remove(partial, ec);
    return "cannot write " + file + (pngError.empty() ? "" : ": " + pngError);
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    return "cannot write " + file + ": " + ec.message();
  }
  return "";
}

}  // namespace engine
