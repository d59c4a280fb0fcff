/*
 * Sends press, drag, release and wheel points to a pointer router over a small live canvas and
 * checks who receives them. Down picks the receiver: a showing advert first, then an interactable
 * button or a list, and otherwise the joystick. That choice lasts until Up or Cancel, and a button
 * taps only if the release is still over it. Coordinates are screen pixels growing upwards, so a
 * larger y lies higher.
 */
#include <gtest/gtest.h>

#include "engine/adsdk/AdNetwork.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/PointerRouter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycledListView.h"
#include "engine/ui/UIQuery.h"
#include "tests/unit/core/EngineFixture.h"

using namespace engine;

namespace {

// A 1000x2000 screen with a 100x100 button in the middle and a joystick on the canvas.
class PointerRouterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set before the canvas is built, and equal to the screen member passed to the router, so
    // layout and pointer points share one coordinate space.
    Screen::width = 1000;
    Screen::height = 2000;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform::Ensure(canvas);
    GameObject* btn = GameObject::Create("btnPlay", canvas->transform());
    RectTransform::Ensure(btn);
    button = btn->AddComponent<Button>();
    button->AddListener("OnClick_Play", [this] { ++taps; });
    GameObject* stick = GameObject::Create("joystick", canvas->transform());
    RectTransform::Ensure(stick);
    joystick = stick->AddComponent<Joystick>();
  }
  Button* button = nullptr;
  Joystick* joystick = nullptr;
  int taps = 0;
  PointerRouter router;
  const Vector2 screen{1000, 2000};
  const Vector2 onButton{500, 1000};
  const Vector2 offButton{500, 300};
};

}  // namespace

TEST_F(PointerRouterTest, AButtonTapsOnReleaseOnlyWhenThePointerIsStillOverIt) {
  router.Down(onButton, screen);
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(joystick->isHeld());
  // 10 pixels off is still within the button, which covers 450 to 550 by 950 to 1050.
  router.Up(onButton + Vector2(10, 10), screen);
  EXPECT_EQ(taps, 1);

  router.Down(onButton, screen);
  router.Up(offButton, screen);  // slid off: no tap
  EXPECT_EQ(taps, 1);

  router.Down(onButton, screen);
  router.Cancel();
  // Cancel has dropped the press, so this release over the button finds nothing to tap.
  router.Up(onButton, screen);
  EXPECT_EQ(taps, 1);
}

TEST_F(PointerRouterTest, APressOffTheButtonsDragsTheJoystickUntilRelease) {
  router.Down(offButton, screen);
  EXPECT_TRUE(router.HoldsJoystick());
  EXPECT_TRUE(joystick->isHeld());
  router.Drag(offButton + Vector2(0, 60));
  EXPECT_GT(joystick->value().y, 0.0f);
  router.Up(offButton + Vector2(0, 60), screen);
  EXPECT_FALSE(joystick->isHeld());
  // Letting go must also zero the stick, or its last direction would stay in force.
  EXPECT_EQ(joystick->value(), Vector2(0.0f));
  EXPECT_EQ(taps, 0);
}

TEST_F(PointerRouterTest, ANonInteractableButtonLetsThePressReachTheJoystick) {
  button->interactable = false;
  router.Down(onButton, screen);
  EXPECT_TRUE(router.HoldsJoystick());
  router.Up(onButton, screen);
  EXPECT_EQ(taps, 0);
}

TEST_F(PointerRouterTest, WhileAnAdvertShowsPressesGoToItsButtonsOnly) {
  AdNetwork::Init("test-key");
  ASSERT_TRUE(AdNetwork::ShowRewardedVideo());
  AdNetworkControl& ad = AdNetwork::Control();
  // Computed from the same screen size the router is given, so its button centres are the points
  // the router tests.
  const AdOverlayLayout layout = AdOverlayLayout::For(screen.x, screen.y);

  router.Down(onButton, screen);  // under the overlay: neither the button nor the stick
  router.Up(onButton, screen);
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(joystick->isHeld());
  EXPECT_TRUE(ad.IsShowing());

  router.Down(layout.closeButton.center(), screen);
  router.Up(layout.watchButton.center(), screen);  // pressed one, released on the other
  EXPECT_TRUE(ad.IsShowing());

  router.Down(layout.closeButton.center(), screen);
  router.Up(layout.closeButton.center(), screen);
  EXPECT_FALSE(ad.IsShowing());
}

TEST_F(PointerRouterTest, TheHeldButtonIsKnownUntilRelease) {
  EXPECT_EQ(router.HeldButton(), nullptr);
  router.Down(onButton, screen);
  EXPECT_EQ(router.HeldButton(), button);
  router.Up(onButton, screen);
  EXPECT_EQ(router.HeldButton(), nullptr);
}

namespace {

// A 400x400 list of 20 rows, 100 units each, centred 600 above the button.
struct ListFixture {
  RecycledListView* list = nullptr;
  int rowTaps = 0;
  // The template and row callbacks keep this address, so the fixture must stay where it is while
  // the list lives.
  explicit ListFixture(Transform* canvas) {
    GameObject* go = GameObject::Create("list", canvas);
    RectTransform* rect = RectTransform::Ensure(go);
    rect->sizeDelta = {400, 400};
    rect->SetAnchoredPosition({0, 600});
    list = go->AddComponent<RecycledListView>();
    list->AddTemplate(Prefab("Row", [this](GameObject& row) {
      RectTransform* r = RectTransform::Ensure(&row);
      r->anchorMin = {0, 1};
      r->anchorMax = {1, 1};
      r->sizeDelta = {0, 100};
      row.AddComponent<Button>()->AddListener("OnClick_Row", [this] { ++rowTaps; });
    }));
    // 20 rows of 100 make 2000 units in a view of 400, so the list can scroll by up to 1600 and
    // the offsets used below are not clamped.
    list->Initialize(20, [](RecycledListView& v, int) { return v.NewListViewItem("Row"); });
  }
};

}  // namespace

TEST_F(PointerRouterTest, ADragOnAListScrollsItAndTapsNoRowWhileAStillPressTapsTheRow) {
  ListFixture f(button->gameObject()->transform()->parent());
  // The list spans y 1400 to 1800 and its first row 1700 to 1800, so 1750 is that row's middle.
  const Vector2 onRow{500, 1750};  // the first row, at the list's top
  ASSERT_EQ(PointerRouter::ListAt(onRow), f.list);
  EXPECT_EQ(PointerRouter::ListAt(onButton), nullptr);

  router.Down(onRow, screen);
  router.Drag(onRow + Vector2(0, 5));  // within the slop: still a tap
  router.Up(onRow + Vector2(0, 5), screen);
  EXPECT_EQ(f.rowTaps, 1);
  EXPECT_EQ(f.list->scrollOffset(), 0.0f);

  router.Down(onRow, screen);
  // This move passes the slop, which turns the press into a scroll; its own 10 units are not
  // applied, so the second move gives 160 - 10 = 150.
  router.Drag(onRow + Vector2(0, 10));
  router.Drag(onRow + Vector2(0, 160));  // dragged up: later rows come into view
  EXPECT_FALSE(router.HoldsJoystick());
  router.Up(onRow + Vector2(0, 160), screen);
  EXPECT_EQ(f.rowTaps, 1);
  EXPECT_NEAR(f.list->scrollOffset(), 150.0f, 0.01f);  // all but the first move's slop
  EXPECT_FALSE(joystick->isHeld());

  // The part of a row scrolled past the list's top is hidden and takes no press.
  f.list->SetScrollOffset(50.0f);
  // At offset 50 the first row reaches up to 1850 but the view ends at 1800: 1820 is hidden, 1780
  // is not.
  EXPECT_EQ(UIQuery::ButtonAt({500, 1820}), nullptr);
  EXPECT_NE(UIQuery::ButtonAt({500, 1780}), nullptr);
  f.list->SetScrollOffset(150.0f);

  router.Wheel(onRow, 1.0f);
  EXPECT_NEAR(f.list->scrollOffset(), 150.0f + PointerRouter::kWheelStep, 0.01f);
  router.Wheel(offButton, 5.0f);  // not over the list
  EXPECT_NEAR(f.list->scrollOffset(), 150.0f + PointerRouter::kWheelStep, 0.01f);
}
