/*
 * Checks the layout arithmetic of RenderLayout by passing in small hand-worked values and
 * comparing what comes back: fill bars, text placement, font sizes, colours, radial fans and
 * turned sprite shapes. The calls are static and the tests share no fixture, so they hold in
 * whatever order they run. Two tests chain steps: parsed rich text goes into RichBlock, and the
 * angle from ScreenAngle goes into ShapeFans. Points that come from turning or sweeping are
 * compared within 1e-3, because sine and cosine leave rounding errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/RenderLayout.h"
#include "engine/ui/RichText.h"

using engine::Image;
using engine::Rect;
using engine::RenderLayout;
using engine::TextAlignment;
using engine::Vector2;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

}  // namespace

TEST(RenderLayout, FilledRectShrinksFromTheFillOrigin) {
  const Rect r{10, 20, 200, 40};
  ExpectRect(RenderLayout::FilledRect(r, Image::FillMethod::Horizontal, 0, 0.25f), 10, 20, 50, 40);
  // Origin 1 keeps the far edge fixed, so the start has to move: the width is 200 * 0.25 = 50 and
  // x is 10 + 200 - 50 = 160. The vertical case below works alike, with y = 20 + 40 - 20 = 40.
  ExpectRect(RenderLayout::FilledRect(r, Image::FillMethod::Horizontal, 1, 0.25f), 160, 20, 50, 40);
  ExpectRect(RenderLayout::FilledRect(r, Image::FillMethod::Vertical, 0, 0.5f), 10, 20, 200, 20);
  ExpectRect(RenderLayout::FilledRect(r, Image::FillMethod::Vertical, 1, 0.5f), 10, 40, 200, 20);
  ExpectRect(RenderLayout::FilledRect(r, Image::FillMethod::Radial360, 0, 1.0f), 10, 20, 200, 40);
}

// NaN needs its own case because every ordered comparison with it is false, so a plain min/max
// clamp could let it through into the width. It has to count as empty.
TEST(RenderLayout, FilledRectClampsOutOfRangeAndNaNAmounts) {
  const Rect r{0, 0, 100, 10};
  EXPECT_FLOAT_EQ(RenderLayout::FilledRect(r, Image::FillMethod::Horizontal, 0, 1.7f).width, 100);
  EXPECT_FLOAT_EQ(RenderLayout::FilledRect(r, Image::FillMethod::Horizontal, 0, -0.5f).width, 0);
  EXPECT_FLOAT_EQ(RenderLayout::FilledRect(r, Image::FillMethod::Horizontal, 0,
                                           std::numeric_limits<float>::quiet_NaN())
                      .width,
                  0);
}

TEST(RenderLayout, TextOriginPlacesTheBlockByAlignment) {
  // Screen points grow upwards: "upper" puts the block's top on the box's top.
  const Rect box{100, 200, 300, 100};
  const Vector2 size(60, 20);
  struct Case {
    TextAlignment a;
    float x, y;
  } cases[] = {
      {TextAlignment::UpperLeft, 100, 280},    {TextAlignment::UpperCenter, 220, 280},
      {TextAlignment::UpperRight, 340, 280},   {TextAlignment::MiddleLeft, 100, 240},
      {TextAlignment::MiddleCenter, 220, 240}, {TextAlignment::LowerRight, 340, 200},
  };
  // MiddleCenter, for example, halves the free space: x = 100 + (300 - 60) / 2 = 220 and y = 200 +
  // (100 - 20) / 2 = 240. The alignment's number in the message tells which case failed.
  for (const Case& c : cases) {
    const Vector2 o = RenderLayout::TextOrigin(box, size, c.a);
    EXPECT_FLOAT_EQ(o.x, c.x) << static_cast<int>(c.a);
    EXPECT_FLOAT_EQ(o.y, c.y) << static_cast<int>(c.a);
  }
}

TEST(RenderLayout, PixelFontSizeScalesAndStaysInRange) {
  EXPECT_EQ(RenderLayout::PixelFontSize(36, 0.5f), 18);
  EXPECT_EQ(RenderLayout::PixelFontSize(36, 0.0f), 6);
  EXPECT_EQ(RenderLayout::PixelFontSize(1e9f, 1.0f), 256);
  // Infinity gives the fallback 12 rather than the upper limit 256, so non-finite sizes must be
  // caught before the clamping to 6..256.
  EXPECT_EQ(RenderLayout::PixelFontSize(std::numeric_limits<float>::infinity(), 1.0f), 12);
}

TEST(RenderLayout, TriggersFadeAndKnownTagsHaveTheirOwnColour) {
  EXPECT_FLOAT_EQ(RenderLayout::ShapeColor("House", false).a, 1.0f);
  EXPECT_LT(RenderLayout::ShapeColor("House", true).a, 1.0f);
  EXPECT_FALSE(
      RenderLayout::ShapeColor("Flock", false).SameBytes(RenderLayout::ShapeColor("Human", false)));
  EXPECT_TRUE(RenderLayout::ShapeColor("no such tag", false)
                  .SameBytes(RenderLayout::ShapeColor("Untagged", false)));
  EXPECT_TRUE(RenderLayout::IsHidden("Boundary"));
  EXPECT_FALSE(RenderLayout::IsHidden("Ground"));
}

// A block carries a single colour. A colour tag counts only when it covers the whole text; in "ab"
// just the "a" is red, so the block falls back to the base colour.
TEST(RenderLayout, RichBlockShowsSpritesAsAGlyphAndKeepsOneSharedColour) {
  using engine::Color;
  using engine::RichText;
  const Color base = Color::White();
  auto block = RenderLayout::RichBlock(RichText::Parse("<sprite=0> 3/25"), base);
  EXPECT_EQ(block.text, "\u25C6 3/25");
  EXPECT_TRUE(block.color.SameBytes(base));
  block = RenderLayout::RichBlock(RichText::Parse("<color=#FF0000>Kill 5</color>"), base);
  EXPECT_EQ(block.text, "Kill 5");
  EXPECT_TRUE(block.color.SameBytes(Color::Red()));
  block = RenderLayout::RichBlock(RichText::Parse("<color=#FF0000>a</color>b"), base);  // mixed
  EXPECT_EQ(block.text, "ab");
  EXPECT_TRUE(block.color.SameBytes(base));
}

TEST(RenderLayout, RadialFanSweepsFromItsOriginToTheRectEdge) {
  const Rect r{0, 0, 200, 100};  // centre (100, 50)
  EXPECT_TRUE(RenderLayout::RadialFan(r, 0, true, 0.0f, false).empty());
  // A quarter from the top, clockwise: from the top edge's middle to the right edge's middle.
  auto fan = RenderLayout::RadialFan(r, 2, true, 0.25f, false);
  // Stops the test before the indexing below: a fan holds its centre first, then edge points in
  // sweep order.
  ASSERT_GE(fan.size(), 3u);
  EXPECT_NEAR(fan[0].x, 100, 1e-3f);
  EXPECT_NEAR(fan[0].y, 50, 1e-3f);
  EXPECT_NEAR(fan[1].x, 100, 1e-3f);
  EXPECT_NEAR(fan[1].y, 100, 1e-3f);
  EXPECT_NEAR(fan.back().x, 200, 1e-3f);
  EXPECT_NEAR(fan.back().y, 50, 1e-3f);
  // Counter-clockwise from the bottom, a half ends on the top, passing the right edge.
  fan = RenderLayout::RadialFan(r, 0, false, 0.5f, false);
  EXPECT_NEAR(fan.back().x, 100, 1e-3f);
  EXPECT_NEAR(fan.back().y, 100, 1e-3f);
  // Halfway through the list the sweep should be near the right edge at x = 200. The loose bound
  // avoids depending on how many points the fan has; a sweep the wrong way would give x below 100.
  EXPECT_GT(fan[fan.size() / 2].x, 150.0f);
  // Every point stays inside the rect; round fans stay on the inner ellipse.
  for (const auto& p : RenderLayout::RadialFan(r, 1, true, 1.0f, false)) {
    EXPECT_GE(p.x, -1e-3f);
    EXPECT_LE(p.x, 200 + 1e-3f);
    EXPECT_GE(p.y, -1e-3f);
    EXPECT_LE(p.y, 100 + 1e-3f);
  }
  fan = RenderLayout::RadialFan(r, 1, true, 1.0f, true);
  // Starts at 1 because point 0 is the centre. Dividing by the half axes 100 and 50 maps the
  // ellipse to the unit circle: (200, 50) becomes (1, 0), whose squared length is 1.
  for (size_t i = 1; i < fan.size(); ++i) {
    const float ex = (fan[i].x - 100) / 100, ey = (fan[i].y - 50) / 50;
    EXPECT_NEAR(ex * ex + ey * ey, 1.0f, 1e-3f);
  }
}

TEST(RenderLayout, PressedAndDisabledTintsDarkenWithoutChangingHue) {
  const engine::Color c(0.4f, 0.8f, 0.2f, 1.0f);
  for (const engine::Color& t : {RenderLayout::PressedTint(c), RenderLayout::DisabledTint(c)}) {
    EXPECT_LT(t.g, c.g);
    // An equal red to green ratio, here 0.4 / 0.8 = 0.5, shows that both channels were scaled by
    // the same factor.
    EXPECT_FLOAT_EQ(t.r / t.g, c.r / c.g);
  }
  EXPECT_FLOAT_EQ(RenderLayout::PressedTint(c).a, 1.0f);
}

TEST(RenderLayout, AnArrowTurnedByItsObjectsAnglePointsThatWay) {
  // The off-screen indicator turns its arrow by the angle towards the target about z.
  const Rect r{100, 100, 40, 20};  // centre (120, 110)
  for (float degrees : {0.0f, 90.0f, 180.0f, -45.0f, 135.0f}) {
    SCOPED_TRACE(degrees);
    const float angle = RenderLayout::ScreenAngle(engine::Math::Euler(0.0f, 0.0f, degrees));
    // Angles a full turn apart are equal, so 315 passes for -45: the difference of 360 leaves
    // remainder 0.
    EXPECT_NEAR(std::remainder(angle - degrees, 360.0f), 0.0f, 1e-3f);
    const auto fans =
        RenderLayout::ShapeFans(RenderLayout::SpriteShape::Arrow, r, {0.5f, 0.5f}, angle);
    ASSERT_EQ(fans.size(), 1u);
    ASSERT_EQ(fans[0].size(), 4u);
    // The arrow's outline starts at the notch and has its tip at index 2, half the width of 40
    // from the centre. At 90 degrees the tip is therefore at (120, 130).
    const Vector2 tip = fans[0][2] - Vector2(120, 110), notch = fans[0][0] - Vector2(120, 110);
    const float t = degrees * engine::Math::Deg2Rad;
    EXPECT_NEAR(tip.x, 20 * std::cos(t), 1e-3f);
    EXPECT_NEAR(tip.y, 20 * std::sin(t), 1e-3f);
    EXPECT_LT(glm::dot(notch, tip), 0.0f);  // the notch lies behind the centre
  }
}

TEST(RenderLayout, ShapesTurnAboutThePivotAndKeepTheirNames) {
  // A plain rect turned a quarter about its lower-left corner swings up to the left.
  const auto quad = RenderLayout::ShapeFans(RenderLayout::SpriteShape::Rect, Rect{10, 10, 40, 20},
                                            {0.0f, 0.0f}, 90.0f);
  ASSERT_EQ(quad.size(), 1u);
  // Corners run from the lower left counter-clockwise. The upper right one lies (40, 20) from the
  // pivot; a quarter turn makes that (-20, 40), which is (-10, 50) on the screen.
  const Vector2 expected[] = {{10, 10}, {10, 50}, {-10, 50}, {-10, 10}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(quad[0][i].x, expected[i].x, 1e-3f);
    EXPECT_NEAR(quad[0][i].y, expected[i].y, 1e-3f);
  }
  // Every point of a cross and a tick stays inside its (unturned) rect.
  for (auto shape : {RenderLayout::SpriteShape::Cross, RenderLayout::SpriteShape::Tick}) {
    const auto fans = RenderLayout::ShapeFans(shape, Rect{0, 0, 300, 300}, {0.5f, 0.5f}, 0.0f);
    ASSERT_EQ(fans.size(), 2u);
    for (const auto& fan : fans)
      for (const Vector2& p : fan) {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 300.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 300.0f);
      }
  }
  // A rect without width yields no fans at all, rather than a fan of coinciding points.
  EXPECT_TRUE(RenderLayout::ShapeFans(RenderLayout::SpriteShape::Round, Rect{0, 0, 0, 10},
                                      {0.5f, 0.5f}, 0.0f)
                  .empty());
  using Shape = RenderLayout::SpriteShape;
  // "result_fail" and "title_fail" map to different shapes, so the word "fail" alone must not
  // select the cross.
  const std::pair<const char*, Shape> names[] = {
      {"indicator_arrow", Shape::Arrow}, {"result_fail", Shape::Cross},
      {"result_victory", Shape::Tick},   {"title_fail", Shape::Rect},  // the results' banner
      {"countdown_ring", Shape::Round},  {"icon_gene", Shape::Round},
      {"sign_buyable", Shape::Rect}};
  for (const auto& [name, shape] : names) EXPECT_EQ(RenderLayout::ShapeOf(name), shape) << name;
}
