/*
 * Checks the geometry of the advert overlay: where its panel, texts and buttons lie for a screen
 * size, which button a point hits, and how the countdown reads. The layout is a value computed
 * from width and height, so no engine set-up is needed.
 */
#include <gtest/gtest.h>

#include "engine/render/AdOverlayLayout.h"

using engine::AdOverlayLayout;
using engine::Rect;

namespace {

// Touching edges count as inside.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

TEST(AdOverlayLayout, PartsSitInsideThePanelWithoutOverlapOnPortraitAndLandscape) {
  // The 1x1 screen shows that the parts shrink with it and no fixed margin pushes one outside.
  for (auto [w, h] :
       {std::pair{540.0f, 960.0f}, std::pair{1920.0f, 1080.0f}, std::pair{1.0f, 1.0f}}) {
    const AdOverlayLayout l = AdOverlayLayout::For(w, h);
    EXPECT_TRUE(Inside(l.panel, l.screen)) << w << "x" << h;
    for (const Rect* r : {&l.title, &l.countdown, &l.watchButton, &l.closeButton})
      EXPECT_TRUE(Inside(*r, l.panel)) << w << "x" << h;
    EXPECT_FALSE(l.watchButton.Overlaps(l.closeButton));
    EXPECT_FALSE(l.countdown.Overlaps(l.watchButton));
    EXPECT_GT(l.watchButton.width, 0.0f);
  }
}

TEST(AdOverlayLayout, HitTestFindsEachButtonAndNothingElse) {
  const AdOverlayLayout l = AdOverlayLayout::For(540, 960);
  const auto w = l.watchButton.center(), c = l.closeButton.center(), t = l.title.center();
  EXPECT_EQ(l.HitTest(w.x, w.y), AdOverlayLayout::Hit::Watch);
  EXPECT_EQ(l.HitTest(c.x, c.y), AdOverlayLayout::Hit::Close);
  EXPECT_EQ(l.HitTest(t.x, t.y), AdOverlayLayout::Hit::None);
  EXPECT_EQ(l.HitTest(-5, -5), AdOverlayLayout::Hit::None);
}

TEST(AdOverlayLayout, CountdownRoundsUpWholeSecondsAndNeverGoesNegative) {
  EXPECT_EQ(AdOverlayLayout::CountdownText(2.0f), "Ends in 2 s");
  EXPECT_EQ(AdOverlayLayout::CountdownText(1.2f), "Ends in 2 s");
  // A tiny remainder reads as 0, though 1.2 rounds up to 2, so float noise cannot hold the text at
  // 1.
  EXPECT_EQ(AdOverlayLayout::CountdownText(0.00001f), "Ends in 0 s");
  EXPECT_EQ(AdOverlayLayout::CountdownText(-3.0f), "Ends in 0 s");
}
