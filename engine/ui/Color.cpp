/*
 * Converts colours between float channels and hex text, and compares them at byte precision.
 * Printing and comparing both go through Byte, so two colours that SameBytes accepts also print
 * alike.
 */
#include "engine/ui/Color.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(const std::string& hex) {
  size_t start = (!hex.empty() && hex[0] == '#') ? 1 : 0;
  size_t n = hex.size() - start;
  if (n != 6 && n != 8) return std::nullopt;
  // Alpha starts at 255, so six digits, which fill three entries, give an opaque colour.
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = HexDigit(hex[start + 2 * i]), lo = HexDigit(hex[start + 2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = hi * 16 + lo;
  }
  return FromRGB(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Clamps before scaling, then rounds halves up: 0.5 becomes 127.5, so 128, printed as 80.
int Color::Byte(float channel) {
  float c = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
  return static_cast<int>(std::lround(c * 255.0f));
}

std::string Color::ToHex() const {
  char buf[12];
  if (Byte(a) == 255)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Byte(r), Byte(g), Byte(b));
  else
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", Byte(r), Byte(g), Byte(b), Byte(a));
  return buf;
}

bool Color::SameBytes(const Color& o) const {
  return Byte(r) == Byte(o.r) && Byte(g) == Byte(o.g) && Byte(b) == Byte(o.b) &&
         Byte(a) == Byte(o.a);
}

}  // namespace engine
