/*
 * Plays the loading scene frame by frame and checks that its bar is full at the moment the start
 * menu replaces it. An end-of-frame system writes the bar's fill, the scene and the time into
 * globals while the loading canvas exists, and notes when the menu first appears. The test then
 * compares those records after running the virtual clock to either side of the two-second mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/foundation/CanvasLoading.h"
#include "game/foundation/LoadingSceneBuilder.h"
#include "game/foundation/NavigateScene.h"
#include "tests/unit/foundation/FoundationFixture.h"

namespace {

// The defaults mean "nothing seen yet": a fill of -1 fails the checks if no frame was recorded.
struct Frame {
  float fill = -1.0f;
  std::string scene;
  double at = 0.0;
};
Frame last;            // the last frame before the start menu replaced the loading scene
double menuAt = -1.0;  // when "Start Scene" became active

class LoadingSceneTest : public FoundationTest {
 protected:
  void SetUp() override {
    // The base goes first, as it resets the runtime and creates the "Boot" scene.
    FoundationTest::SetUp();
    last = Frame{};
    menuAt = -1.0;
    engine::SceneManager::RegisterScene(NavigateScene::START_SCENE, [] {});
    engine::SceneManager::RegisterScene("Loading", [] { BuildLoadingScene(); });
    // End-of-frame systems run before scene activation: they see the loading bar's last value.
    system = engine::Runtime::Get().AddSystem(engine::Phase::EndOfFrame, [] {
      if (ActiveScene() == "Start Scene") {
        // Only the menu's first frame is kept; later ones must not move the time.
        if (menuAt < 0) menuAt = engine::Time::unscaledTimeAsDouble;
        return;
      }
      auto* canvas = engine::GameObject::FindObjectOfType<CanvasLoading>();
      if (!canvas || !canvas->fillLoading) return;
      last = Frame{canvas->fillLoading->fillAmount(), ActiveScene(),
                   engine::Time::unscaledTimeAsDouble};
    });
  }
  void TearDown() override {
    // The system would outlive the runtime reset and go on recording in later tests.
    engine::Runtime::Get().RemoveSystem(system);
    FoundationTest::TearDown();
  }
  int system = 0;
};

TEST_F(LoadingSceneTest, BarIsFullWhenTheStartMenuTakesOverAfterTwoSeconds) {
  engine::SceneManager::LoadSceneAsync("Loading");
  Frames(2);
  ASSERT_EQ(ActiveScene(), "Loading");
  const double shownAt = engine::Time::unscaledTimeAsDouble;
  ASSERT_NE(NavigateScene::Instance(), nullptr);
  EXPECT_FALSE(NavigateScene::Instance()->transitionOverlay->activeSelf());

  // At 1.9 of 2 seconds the bar must be past half but not full; 0.3 more takes the clock to 2.2,
  // past the switch.
  engine::Runtime::Get().RunFor(1.9);
  EXPECT_EQ(ActiveScene(), "Loading");
  EXPECT_GT(last.fill, 0.5f);
  EXPECT_LT(last.fill, 1.0f);

  engine::Runtime::Get().RunFor(0.3);
  ASSERT_EQ(ActiveScene(), "Start Scene");
  // An exact comparison, since a bar stopping just short of full would be visible.
  EXPECT_EQ(last.fill, 1.0f) << "at " << last.at;
  EXPECT_NEAR(menuAt - shownAt, 2.0, 0.05);
  EXPECT_EQ(NavigateScene::Instance()->StartLoadOption, SpecialLoadStartScene::NormalLoad);
}

}  // namespace
