#include <gtest/gtest.h>

#include "engine/adsdk/AdNetwork.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/render/PointerRouter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "tests/unit/core/EngineFixture.h"

using namespace engine;

namespace {

// A 1000x2000 screen with a 100x100 button in the middle and a joystick on the canvas.
class PointerRouterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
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
  router.Up(onButton + Vector2(10, 10), screen);
  EXPECT_EQ(taps, 1);

  router.Down(onButton, screen);
  router.Up(offButton, screen);  // slid off: no tap
  EXPECT_EQ(taps, 1);

  router.Down(onButton, screen);
  router.Cancel();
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
