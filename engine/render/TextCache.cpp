/*
 * Turns strings into GL textures and keeps them between frames. Open must succeed before Get
 * yields anything; Get then looks up or renders an entry and stamps it with frame_, and EndFrame
 * drops stale entries and advances that counter. Fonts are kept per pixel size until destruction.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "engine/core/Debug.h"

namespace engine {

// Needs the GL context still current if any text was rendered. A non-empty fontPath_ means Open
// succeeded, so only then is there a TTF_Init to undo, after the fonts are closed.
TextCache::~TextCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (!fontPath_.empty()) TTF_Quit();
}

std::string TextCache::FindDefaultFont() {
  const char* known[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                         "/usr/share/fonts/TTF/DejaVuSans.ttf",
                         "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
  // The error_code overloads report a missing or unreadable directory without throwing; an error
  // simply ends the search below.
  std::error_code ec;
  for (const char* p : known)
    if (std::filesystem::exists(p, ec)) return p;
  if (std::filesystem::exists("/usr/share/fonts", ec)) {
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->path().filename() == "DejaVuSans.ttf") return it->path().string();
  }
  return {};
}

bool TextCache::Open(const std::string& fontPath) {
  if (fontPath.empty()) {
    Debug::LogError("No font found (install fonts-dejavu-core); texts are not drawn");
    return false;
  }
  if (TTF_Init() != 0) {
    Debug::LogError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    return false;
  }
  // Font reads this path, so it is set before the trial opening at size 24 and cleared again on
  // failure, which keeps IsOpen false.
  fontPath_ = fontPath;
  if (!Font(24)) {
    TTF_Quit();
    fontPath_.clear();
    return false;
  }
  return true;
}

TTF_Font* TextCache::Font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!f) Debug::LogError("Cannot open the font " + fontPath_ + ": " + TTF_GetError());
  fonts_[pixelSize] = f;  // a failure is remembered, not retried every frame
  return f;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth) {
  if (text.empty() || !IsOpen()) return nullptr;
  auto key = std::make_tuple(text, pixelSize, wrapWidth);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    // Texture 0 marks an earlier failure. It is not retried while the text keeps being asked for,
    // because each request renews lastUsed.
    return it->second.texture ? &it->second : nullptr;
  }
  // Inserted before rendering, so every early return below leaves that failure mark behind.
  Entry& e = entries_[key];
  e.lastUsed = frame_;
  TTF_Font* font = Font(pixelSize);
  if (!font) return nullptr;
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // RGBA bytes
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  glGenTextures(1, &e.texture);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Surface rows may be padded, so GL is told the real row length in pixels, 4 bytes each. It is
  // reset after the upload so that other uploads are not affected.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  e.width = rgba->w;
  e.height = rgba->h;
  SDL_FreeSurface(rgba);
  return &e;
}

void TextCache::EndFrame() {
  constexpr uint64_t kKeepFrames = 180;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used in frame 10 survives frame 190 and goes in frame 191. lastUsed never
    // exceeds frame_, so the unsigned subtraction cannot wrap.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine
