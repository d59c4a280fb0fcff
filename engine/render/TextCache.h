#pragma once
// Rendered text as GL textures, one per (text, pixel size, wrap width), through SDL2_ttf.
// Entries not drawn for a while are freed, so changing texts (timers) do not pile up.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace engine {

class TextCache {
 public:
  struct Entry {
    unsigned texture = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
  };

  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Opens the font file (a TTF path); false with an error logged when it cannot.
  bool Open(const std::string& fontPath);
  bool IsOpen() const { return !fontPath_.empty(); }

  // The texture of `text`; null for empty text or when rendering fails.
  const Entry* Get(const std::string& text, int pixelSize, int wrapWidth);
  // Call once a frame: frees entries unused for a few seconds.
  void EndFrame();

  static std::string FindDefaultFont();

 private:
  TTF_Font* Font(int pixelSize);
  std::string fontPath_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int>, Entry> entries_;
  uint64_t frame_ = 0;
};

}  // namespace engine
