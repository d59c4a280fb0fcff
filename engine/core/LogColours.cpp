/*
 * Turns colour tags in log text into terminal escape sequences, or removes them for plain output.
 * Both public methods run the same walk, so they agree on what counts as a tag. Open colours are
 * kept on a stack, which lets a closing tag return to the colour around it. Tags that are not
 * recognised stay in the text as ordinary characters.
 */
#include "engine/core/LogColours.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace engine {

namespace {

struct Rgb {
  int r, g, b;
};

std::optional<Rgb> ParseColour(std::string_view name) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Takes # with six or eight hex digits. #ff8000 gives 15 * 16 + 15 = 255, 8 * 16 + 0 = 128 and
  // 0. The last two of eight digits must be valid but are otherwise ignored.
  if (!name.empty() && name[0] == '#' && (name.size() == 7 || name.size() == 9)) {
    int v[6];
    for (int i = 0; i < 6; ++i)
      if ((v[i] = hex(name[static_cast<size_t>(i) + 1])) < 0) return std::nullopt;
    if (name.size() == 9 && (hex(name[7]) < 0 || hex(name[8]) < 0)) return std::nullopt;
    return Rgb{v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]};
  }
  static const std::array<std::pair<const char*, Rgb>, 9> named = {{{"red", {255, 0, 0}},
                                                                    {"green", {0, 128, 0}},
                                                                    {"blue", {0, 0, 255}},
                                                                    {"yellow", {255, 255, 0}},
                                                                    {"orange", {255, 165, 0}},
                                                                    {"white", {255, 255, 255}},
                                                                    {"black", {0, 0, 0}},
                                                                    {"cyan", {0, 255, 255}},
                                                                    {"grey", {128, 128, 128}}}};
  // The match is exact, so "Red" is not a known colour.
  for (const auto& [n, rgb] : named)
    if (name == n) return rgb;
  return std::nullopt;
}

std::string Sequence(const Rgb& c) {
  // The longest sequence, with three values of 255, takes 19 characters and the terminator, so it
  // fits.
  char text[32];
  std::snprintf(text, sizeof(text), "\x1b[38;2;%d;%d;%dm", c.r, c.g, c.b);
  return text;
}

// Walks the tags; `terminal` chooses sequences or nothing in their place.
std::string Convert(std::string_view text, bool terminal) {
  std::string out;
  out.reserve(text.size() + 16);
  // Colours now in force, innermost last; filled in plain mode too, so closing tags are matched
  // alike.
  std::vector<Rgb> open;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      // compare shortens the range at the end of the text, so a "<" among the last characters is
      // no problem.
      if (text.compare(i, 7, "<color=") == 0) {
        const size_t close = text.find('>', i);
        if (close != std::string_view::npos) {
          std::string_view name = text.substr(i + 7, close - i - 7);
          // Accepts a quoted name such as "red"; the size test keeps a lone quote from counting as
          // both ends.
          if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
              name.back() == name.front())
            name = name.substr(1, name.size() - 2);
          // If the name is unknown, control falls through and the "<" is copied, so the tag shows
          // up as written.
          if (auto colour = ParseColour(name)) {
            open.push_back(*colour);
            if (terminal) out += Sequence(*colour);
            i = close + 1;
            continue;
          }
        }
      } else if (text.compare(i, 8, "</color>") == 0 && !open.empty()) {
        open.pop_back();
        // In <color=red>a<color=blue>b</color>c</color>, the first closing tag sends red again for
        // c, and the second resets to the default foreground.
        if (terminal) out += open.empty() ? std::string("\x1b[39m") : Sequence(open.back());
        i += 8;
        continue;
      }
    }
    out += text[i++];
  }
  if (terminal && !open.empty()) out += "\x1b[39m";  // never leave the terminal coloured
  return out;
}

}  // namespace

std::string LogColours::ForTerminal(std::string_view text) { return Convert(text, true); }

std::string LogColours::Plain(std::string_view text) { return Convert(text, false); }

}  // namespace engine
