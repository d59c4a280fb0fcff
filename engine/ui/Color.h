#pragma once
// An RGBA colour with float channels in [0, 1], as the UI, the renderer and colour tweens use it.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // From 0..255 channels: Color::FromRGB(104, 227, 0) is #68E300.
  static constexpr Color FromRGB(int r, int g, int b, int a = 255) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
  }
  // "#RRGGBB" or "#RRGGBBAA" (the '#' optional, hex digits in either case); nullopt otherwise.
  static std::optional<Color> FromHex(const std::string& hex);
  // "#RRGGBB", or "#RRGGBBAA" when not opaque; channels rounded to the nearest 0..255 step.
  std::string ToHex() const;
  // The channel as a 0..255 integer.
  static int Byte(float channel);

  static constexpr Color White() { return Color(1, 1, 1, 1); }
  static constexpr Color Black() { return Color(0, 0, 0, 1); }
  static constexpr Color Clear() { return Color(0, 0, 0, 0); }
  static constexpr Color Red() { return Color(1, 0, 0, 1); }
  static constexpr Color Green() { return Color(0, 1, 0, 1); }
  static constexpr Color Blue() { return Color(0, 0, 1, 1); }
  static constexpr Color Yellow() { return Color(1, 0.92f, 0.016f, 1); }

  // Equal when every channel rounds to the same 0..255 step.
  bool SameBytes(const Color& o) const;

  // Channel-wise arithmetic, for blends and colour tweens.
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Color& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
};

}  // namespace engine
