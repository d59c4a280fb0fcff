/*
 * Works out the geometry, text placement and colours for drawing, without drawing anything or
 * keeping state between calls apart from a constant colour table. Fill shapes and text positions
 * are computed with y growing upwards. Amounts and font sizes that are not finite are replaced by
 * fixed values before they are used.
 */
#include "engine/render/RenderLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>

namespace engine {

// Any method other than Horizontal is filled vertically. A rect at x = 100, 200 wide, filled to
// 0.25 from the right becomes 50 wide at x = 250.
Rect RenderLayout::FilledRect(const Rect& r, Image::FillMethod method, int fillOrigin,
                              float amount) {
  const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  Rect out = r;
  if (method == Image::FillMethod::Horizontal) {
    out.width = r.width * a;
    if (fillOrigin == 1) out.x = r.x + r.width - out.width;  // from the right
  } else {
    out.height = r.height * a;
    if (fillOrigin == 1) out.y = r.y + r.height - out.height;  // from the top
  }
  return out;
}

std::vector<Vector2> RenderLayout::RadialFan(const Rect& r, int fillOrigin, bool clockwise,
                                             float amount, bool round) {
  const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  if (a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return {};
  constexpr float kPi = std::numbers::pi_v<float>;
  const Vector2 c = r.center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // Turns the origin into an angle: 0 starts at the bottom, 1 at the right, 2 at the top and 3 at
  // the left.
  const float start = kPi * 0.5f * static_cast<float>((std::clamp(fillOrigin, 0, 3) + 3) % 4);
  const float sweep = 2.0f * kPi * a * (clockwise ? -1.0f : 1.0f);
  // The step count follows the amount: a quarter takes 16 steps, so 17 rim points plus the centre;
  // a tiny amount still gets two steps.
  const int steps = std::max(2, static_cast<int>(std::ceil(a * 64.0f)));
  std::vector<Vector2> fan{c};
  for (int i = 0; i <= steps; ++i) {
    const float t = start + sweep * static_cast<float>(i) / steps;
    const float dx = std::cos(t), dy = std::sin(t);
    float s = 1.0f;
    if (!round) {  // out along the ray to the rect's edge
      // The distance at which the ray meets a side of the unit square. At 45 degrees both are
      // about 1.414, which reaches the corner. A ray parallel to a side gets a huge value, so the
      // other distance wins.
      const float sx = std::fabs(dx) > 1e-6f ? 1.0f / std::fabs(dx) : 1e9f;
      const float sy = std::fabs(dy) > 1e-6f ? 1.0f / std::fabs(dy) : 1e9f;
      s = std::min(sx, sy);
    }
    // Scaling by the half sizes comes last, so a round fan in an oblong rect is an ellipse.
    fan.emplace_back(c.x + dx * s * hw, c.y + dy * s * hh);
  }
  return fan;
}

// A case-sensitive search anywhere in the name.
bool RenderLayout::IsRoundSprite(const std::string& sprite) {
  for (const char* word : {"ring", "knob", "circle", "joystick"})
    if (sprite.find(word) != std::string::npos) return true;
  return false;
}

Vector2 RenderLayout::TextOrigin(const Rect& box, Vector2 size, TextAlignment alignment) {
  // Relies on the enum listing its values row by row, three to a row: 5 gives column 2 and row 1,
  // the middle right.
  const int i = static_cast<int>(alignment);
  const int column = i % 3;  // left, centre, right
  const int row = i / 3;     // upper, middle, lower
  float x = box.x;
  if (column == 1) x = box.x + (box.width - size.x) * 0.5f;
  if (column == 2) x = box.x + box.width - size.x;
  float y = box.y + box.height - size.y;  // upper: the block's top on the box's top
  if (row == 1) y = box.y + (box.height - size.y) * 0.5f;
  if (row == 2) y = box.y;
  // Whole pixels keep centred text from starting on half a pixel.
  return {std::round(x), std::round(y)};
}

int RenderLayout::PixelFontSize(float canvasFontSize, float scaleFactor) {
  float px = canvasFontSize * scaleFactor;
  // Replaced before rounding, because lround has no defined result for such a value.
  if (!std::isfinite(px)) px = 12.0f;
  return static_cast<int>(std::clamp(std::lround(px), 6L, 256L));
}

Color RenderLayout::ShapeColor(const std::string& tag, bool isTrigger) {
  static const std::unordered_map<std::string, Color> byTag = {
      {"Rozidor", Color::FromRGB(140, 60, 200)},
      {"Flock", Color::FromRGB(90, 170, 70)},
      {"Human", Color::FromRGB(235, 190, 150)},
      {"Soldier", Color::FromRGB(70, 90, 50)},
      {"Car", Color::FromRGB(200, 50, 45)},
      {"Ground", Color::FromRGB(120, 125, 130)},
      {"House", Color::FromRGB(210, 190, 160)},
      {"Burning Ground", Color::FromRGB(255, 120, 20)},
      {"Collect Mission", Color::FromRGB(255, 220, 40)},
      {"Player", Color::FromRGB(140, 60, 200)},
  };
  auto it = byTag.find(tag);
  Color c = it != byTag.end() ? it->second : Color::FromRGB(170, 175, 185);
  // Replaces the alpha alone, so a trigger keeps its tag's colour but is see-through.
  if (isTrigger) c.a = 0.3f;
  return c;
}

bool RenderLayout::IsHidden(const std::string& tag) { return tag == "Boundary"; }

// Flattens the runs into one string with one colour. The runs' own colour is used if all text runs
// share it; with differing colours, or no text run, `base` stands. Sprites become a diamond
// character and have no say in the colour.
RenderLayout::TextBlock RenderLayout::RichBlock(const std::vector<RichTextRun>& runs,
                                                const Color& base) {
  TextBlock out{"", base};
  bool first = true, mixed = false;
  std::optional<Color> shared;
  for (const RichTextRun& r : runs) {
    if (r.kind == RichTextRun::Kind::Sprite) {
      out.text += "\u25C6";
      continue;
    }
    out.text += r.text;
    if (first) {
      shared = r.color;
      first = false;
    } else if (shared != r.color) {
      mixed = true;
    }
  }
  // The alphas multiply, so a half-transparent run on a half-transparent base ends at 0.25.
  if (!mixed && shared) out.color = Color(shared->r, shared->g, shared->b, shared->a * base.a);
  return out;
}

Color RenderLayout::DisabledTint(const Color& c) {
  return Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a * 0.8f);
}

// Unlike DisabledTint, this keeps the alpha, so a pressed part darkens without fading.
Color RenderLayout::PressedTint(const Color& c) {
  return Color(c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a);
}

}  // namespace engine
