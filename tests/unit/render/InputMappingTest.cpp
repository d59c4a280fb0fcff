#include <gtest/gtest.h>

#include "engine/render/InputMapping.h"

using engine::InputMapping;
using engine::Vector2;

TEST(InputMapping, WindowPointsFlipToBottomLeftAndScaleToDrawablePixels) {
  Vector2 p = InputMapping::WindowToScreen(10, 0, 540, 960, 540, 960);
  EXPECT_FLOAT_EQ(p.x, 10);
  EXPECT_FLOAT_EQ(p.y, 960);
  // A HiDPI window: the drawable has twice the window's pixels.
  p = InputMapping::WindowToScreen(100, 900, 540, 960, 1080, 1920);
  EXPECT_FLOAT_EQ(p.x, 200);
  EXPECT_FLOAT_EQ(p.y, 120);
  p = InputMapping::WindowToScreen(5, 5, 0, 0, 0, 0);  // a window not yet sized
  EXPECT_FLOAT_EQ(p.x, 5);
}

TEST(InputMapping, KeyStickIsUnitOnDiagonalsAndOppositeKeysCancel) {
  struct Case {
    bool up, down, left, right;
    Vector2 want;
  } cases[] = {
      {true, false, false, false, {0, 1}},
      {false, true, false, false, {0, -1}},
      {false, false, true, false, {-1, 0}},
      {false, false, false, true, {1, 0}},
      {true, true, false, false, {0, 0}},
      {true, true, true, true, {0, 0}},
      {true, false, false, true, {0.70710677f, 0.70710677f}},
  };
  for (const Case& c : cases) {
    Vector2 v = InputMapping::KeyStick(c.up, c.down, c.left, c.right);
    EXPECT_NEAR(v.x, c.want.x, 1e-5f);
    EXPECT_NEAR(v.y, c.want.y, 1e-5f);
  }
}

TEST(InputMapping, GamepadStickHasADeadZoneFlipsYAndStaysInTheUnitCircle) {
  EXPECT_EQ(InputMapping::GamepadStick(3000, -3000), Vector2(0.0f));
  Vector2 v = InputMapping::GamepadStick(0, -32768);  // pushed fully up
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, 1.0f, 1e-5f);
  v = InputMapping::GamepadStick(32767, 32767);  // a square corner
  EXPECT_NEAR(glm::length(v), 1.0f, 1e-5f);
  EXPECT_LT(v.y, 0.0f);
  // Just past the dead zone the value starts near zero, not at the dead zone's size.
  v = InputMapping::GamepadStick(
      static_cast<int16_t>(32767 * (InputMapping::kGamepadDeadZone + 0.01f)), 0);
  EXPECT_GT(v.x, 0.0f);
  EXPECT_LT(v.x, 0.05f);
}
