/*
 * Turns UI and collider state into plain geometry, colours and strings; nothing is drawn here, and
 * one fixed colour table is all that stays between calls. Angles are measured counter-clockwise
 * from +x with y pointing up, and each fan lists its hub first, so it can go straight into a
 * triangle fan. ShapeOf picks a shape from the sprite's name with the help of IsRoundSprite,
 * ShapeFans turns that shape into points, and ScreenAngle supplies the degrees to turn them by.
 * Fill amounts and font sizes that are not finite are replaced before use.
 */
#include "engine/render/RenderLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>

namespace engine {

Rect RenderLayout::FilledRect(const Rect& r, Image::FillMethod method, int fillOrigin,
                              float amount) {
  // std::clamp hands NaN back unchanged, so it is caught first; infinity counts as empty too.
  const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  Rect out = r;
  // Any method but Horizontal fills vertically. From the far side the origin moves so that the far
  // edge stays put: x 10, width 200 and amount 0.25 give width 50 at x 160.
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
  // Origins 0 to 3 start at 270, 0, 90 and 180 degrees: for the bottom, (0 + 3) % 4 is 3 quarter
  // turns. With y up, a clockwise sweep is negative.
  const float start = kPi * 0.5f * static_cast<float>((std::clamp(fillOrigin, 0, 3) + 3) % 4);
  const float sweep = 2.0f * kPi * a * (clockwise ? -1.0f : 1.0f);
  // A full circle gets 64 steps and a quarter 16; at least 2 keep a sliver a valid fan.
  const int steps = std::max(2, static_cast<int>(std::ceil(a * 64.0f)));
  std::vector<Vector2> fan{c};
  for (int i = 0; i <= steps; ++i) {
    const float t = start + sweep * static_cast<float>(i) / steps;
    const float dx = std::cos(t), dy = std::sin(t);
    float s = 1.0f;
    if (!round) {  // out along the ray to the rect's edge
      // The larger of |dx| and |dy| is at least 0.7, so min never picks the 1e9 that avoids a
      // division by zero. At 45 degrees s is about 1.414, which lands on the rect's corner.
      const float sx = std::fabs(dx) > 1e-6f ? 1.0f / std::fabs(dx) : 1e9f;
      const float sy = std::fabs(dy) > 1e-6f ? 1.0f / std::fabs(dy) : 1e9f;
      s = std::min(sx, sy);
    }
    fan.emplace_back(c.x + dx * s * hw, c.y + dy * s * hh);
  }
  return fan;
}

bool RenderLayout::IsRoundSprite(const std::string& sprite) {
  if (sprite.rfind("icon_", 0) == 0) return true;  // currency and gene icons: round tokens
  // These words match anywhere in the name and in lower case only, so a name that merely contains
  // "ring" is round as well.
  for (const char* word : {"ring", "knob", "circle", "joystick"})
    if (sprite.find(word) != std::string::npos) return true;
  return false;
}

RenderLayout::SpriteShape RenderLayout::ShapeOf(const std::string& sprite) {
  // Tested before the round words, so "icon_arrow" is an arrowhead; the two result names must
  // match in full.
  if (sprite.find("arrow") != std::string::npos) return SpriteShape::Arrow;
  if (sprite == "result_fail") return SpriteShape::Cross;
  if (sprite == "result_victory") return SpriteShape::Tick;
  return IsRoundSprite(sprite) ? SpriteShape::Round : SpriteShape::Rect;
}

std::vector<std::vector<Vector2>> RenderLayout::ShapeFans(SpriteShape shape, const Rect& r,
                                                          Vector2 pivot, float degrees) {
  if (r.width <= 0.0f || r.height <= 0.0f) return {};
  // Points are given in the rect's own frame, from its centre in halves of its size (-1..1),
  // and land turned about the pivot.
  const float t = degrees * Math::Deg2Rad;
  const float c = std::cos(t), s = std::sin(t);
  const Vector2 half(r.width * 0.5f, r.height * 0.5f);
  const Vector2 centre = r.center();
  const Vector2 hinge(r.x + r.width * pivot.x, r.y + r.height * pivot.y);
  auto atPx = [&](Vector2 fromCentre) {  // a point in pixels from the rect's centre
    // The turn is done in pixels, after scaling by the half size, so a wide rect turns rigidly
    // instead of shearing.
    const Vector2 local = centre + fromCentre - hinge;
    return hinge + Vector2(local.x * c - local.y * s, local.x * s + local.y * c);
  };
  auto at = [&](float u, float v) { return atPx(Vector2(u * half.x, v * half.y)); };
  // A bar from (u0, v0) to (u1, v1), `w` halves of the rect's smaller side thick on each side.
  auto bar = [&](float u0, float v0, float u1, float v1, float w) {
    // Going to pixels first keeps the bar's sides parallel and its ends square in a rect that is
    // not square. In a 100 by 100 rect, w = 0.2 gives 10 pixels on each side. The two ends must
    // differ, or normalize has no direction.
    const Vector2 p0(u0 * half.x, v0 * half.y), p1(u1 * half.x, v1 * half.y);
    const Vector2 d = glm::normalize(p1 - p0);
    const Vector2 n = Vector2(-d.y, d.x) * (w * std::min(half.x, half.y));
    return std::vector<Vector2>{atPx(p0 + n), atPx(p0 - n), atPx(p1 - n), atPx(p1 + n)};
  };
  switch (shape) {
    case SpriteShape::Rect:
      return {{at(-1, -1), at(1, -1), at(1, 1), at(-1, 1)}};
    case SpriteShape::Round: {
      std::vector<Vector2> fan{at(0, 0)};
      constexpr int kSteps = 48;
      // The last step repeats the first rim point, which closes the ellipse.
      for (int i = 0; i <= kSteps; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
        fan.push_back(at(std::cos(a), std::sin(a)));
      }
      return {fan};
    }
    case SpriteShape::Arrow:
      // The notch is the hub: notch, lower barb, tip, upper barb.
      return {{at(-0.35f, 0), at(-1, -1), at(1, 0), at(-1, 1)}};
    case SpriteShape::Cross:
      return {bar(-0.8f, -0.8f, 0.8f, 0.8f, 0.2f), bar(-0.8f, 0.8f, 0.8f, -0.8f, 0.2f)};
    case SpriteShape::Tick:
      return {bar(-0.8f, 0.05f, -0.25f, -0.6f, 0.18f), bar(-0.37f, -0.6f, 0.85f, 0.75f, 0.18f)};
  }
  return {};
}

float RenderLayout::ScreenAngle(Quaternion rotation) {
  // Only the turned x axis is projected on the screen, so tilts out of the plane are flattened;
  // the result lies between -180 and 180.
  const Vector3 x = rotation * Vector3(1.0f, 0.0f, 0.0f);
  if (std::fabs(x.x) < 1e-6f && std::fabs(x.y) < 1e-6f) return 0.0f;  // turned out of the screen
  return std::atan2(x.y, x.x) * Math::Rad2Deg;
}

Vector2 RenderLayout::TextOrigin(const Rect& box, Vector2 size, TextAlignment alignment) {
  // Relies on the enum's numeric order, row by row from the upper left: 4 is column 1, row 1.
  const int i = static_cast<int>(alignment);
  const int column = i % 3;  // left, centre, right
  const int row = i / 3;     // upper, middle, lower
  float x = box.x;
  if (column == 1) x = box.x + (box.width - size.x) * 0.5f;
  if (column == 2) x = box.x + box.width - size.x;
  float y = box.y + box.height - size.y;  // upper: the block's top on the box's top
  if (row == 1) y = box.y + (box.height - size.y) * 0.5f;
  if (row == 2) y = box.y;
  // Whole pixels keep the text's bitmap sharp.
  return {std::round(x), std::round(y)};
}

int RenderLayout::PixelFontSize(float canvasFontSize, float scaleFactor) {
  float px = canvasFontSize * scaleFactor;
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
  // An unknown tag gets a neutral grey.
  Color c = it != byTag.end() ? it->second : Color::FromRGB(170, 175, 185);
  if (isTrigger) c.a = 0.3f;
  return c;
}

bool RenderLayout::IsHidden(const std::string& tag) { return tag == "Boundary"; }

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
    // Each later text run is compared with the first one; sprite runs have no say in the colour.
    if (first) {
      shared = r.color;
      first = false;
    } else if (shared != r.color) {
      mixed = true;
    }
  }
  // The alphas multiply: a run at 0.5 over a base at 0.8 gives 0.4.
  if (!mixed && shared) out.color = Color(shared->r, shared->g, shared->b, shared->a * base.a);
  return out;
}

bool RenderLayout::IsLight(const Color& c) {
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  // Pure red scores 0.2126 and counts as light, pure blue 0.0722 and does not. Alpha plays no
  // part.
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b) > 0.15f;
}

Color RenderLayout::DisabledTint(const Color& c) {
  return Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a * 0.8f);
}

Color RenderLayout::PressedTint(const Color& c) {
  return Color(c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a);
}

}  // namespace engine
