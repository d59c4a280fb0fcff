/*
 * Drives NavigateScene through its scene changes: levels under a covering overlay, the start menu
 * after a delay, the results at once, and quitting. The fixture registers near-empty scenes, with
 * a stub controller in both level scenes, and builds the navigator in "Boot". The tests then run
 * virtual time and look at the active scene, the time scale and the overlay's state. A level load
 * takes one second of overlay, then freezes game time until the level's controller starts, and
 * hides the overlay two seconds later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/foundation/LoadingSceneBuilder.h"
#include "game/foundation/NavigateScene.h"
#include "tests/unit/foundation/FoundationFixture.h"

namespace {

// Stands in for the level controller, which restarts game time when it starts.
class StubLevelController : public engine::Behaviour {
 public:
  // Static, so the values can be read without a pointer to the stub, which is created inside the
  // scene. -1 means that no controller has started.
  static inline float timeScaleAtStart = -1.0f;
  static inline double startedAt = -1.0;
  void Start() override {
    // Read before the line below sets it to 1, or the frozen value would be lost.
    timeScaleAtStart = engine::Time::timeScale;
    startedAt = engine::Time::unscaledTimeAsDouble;
    engine::Time::timeScale = 1.0f;
  }
};

// Engine systems and scene-loaded callbacks survive a runtime reset; these remove them.
struct SystemGuard {
  int id;
  explicit SystemGuard(int i) : id(i) {}
  // Removal in the destructor also happens when an ASSERT returns early from the test.
  ~SystemGuard() { engine::Runtime::Get().RemoveSystem(id); }
};
struct SceneLoadedGuard {
  int token;
  explicit SceneLoadedGuard(int t) : token(t) {}
  ~SceneLoadedGuard() { engine::SceneManager::sceneLoaded().Unsubscribe(token); }
};

class NavigateSceneTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    StubLevelController::timeScaleAtStart = -1.0f;
    StubLevelController::startedAt = -1.0;
    for (const std::string* name :
         {&NavigateScene::GAME_LEVEL_1_SCENE, &NavigateScene::GAME_LEVEL_2_SCENE}) {
      engine::SceneManager::RegisterScene(*name, [] {
        engine::GameObject::Create("CanvasLevel")->AddComponent<StubLevelController>();
      });
    }
    engine::SceneManager::RegisterScene(NavigateScene::START_SCENE, [] {});
    engine::SceneManager::RegisterScene(NavigateScene::END_GAME_SCENE, [] {});
    // Built while "Boot" is active, so each level load also has to carry the navigator and its
    // overlay into another scene.
    nav = BuildNavigateScene();
  }
  engine::GameObject* Overlay() const { return nav->transitionOverlay; }
  engine::Image* Cover() const { return Overlay()->GetComponent<engine::Image>(); }
  std::string OverlayState() const { return nav->transitionAnimation->GetCurrentStateName(); }
  NavigateScene* nav = nullptr;
};

TEST_F(NavigateSceneTest, LevelIdsPickTheirMap) {
  struct Case {
    int16_t level;
    std::string scene;
  };
  // Ten levels share a map: 0 to 9 give "Level 1" and 10 to 19 "Level 2". Ids outside that range
  // load nothing, so "Boot" stays active; -32768 is the lowest value an int16_t can hold.
  for (const Case& c :
       {Case{0, "Level 1"}, Case{9, "Level 1"}, Case{10, "Level 2"}, Case{19, "Level 2"},
        Case{20, "Boot"}, Case{-1, "Boot"}, Case{-32768, "Boot"}}) {
    // Each case needs a new world and navigator, or a refused id would find the previous case's
    // level still active instead of "Boot".
    SetUp();
    nav->LoadGameLevel(c.level);
    engine::Runtime::Get().RunFor(5.0);
    EXPECT_EQ(ActiveScene(), c.scene) << "level " << c.level;
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "level " << c.level;
  }
}

TEST_F(NavigateSceneTest, TimeStandsStillFromActivationUntilTheLevelStarts) {
  // Frame by frame, the time scale the frame ended with and the scene it ended in.
  struct Sample {
    float timeScale;
    std::string scene;
    double at;
  };
  static std::vector<Sample> samples;  // the system outlives this test's frame
  // A static vector keeps its contents when the test is repeated in one process.
  samples.clear();
  SystemGuard guard(engine::Runtime::Get().AddSystem(engine::Phase::EndOfFrame, [] {
    samples.push_back({engine::Time::timeScale, ActiveScene(), engine::Time::unscaledTimeAsDouble});
  }));
  nav->LoadGameLevel(3);
  engine::Runtime::Get().RunFor(5.0);
  ASSERT_EQ(ActiveScene(), "Level 1");
  EXPECT_EQ(StubLevelController::timeScaleAtStart, 0.0f);

  // Game time runs for the first second of the overlay, then stands still until the level's
  // controller starts, and runs from then on.
  size_t firstFrozen = 0;
  while (firstFrozen < samples.size() && samples[firstFrozen].timeScale != 0.0f) ++firstFrozen;
  // Stops here if time never froze, because the next line would otherwise read past the end.
  ASSERT_LT(firstFrozen, samples.size());
  EXPECT_NEAR(samples[firstFrozen].at, 1.0, 0.05);
  for (size_t i = firstFrozen; i < samples.size(); ++i) {
    // The frame in which the controller starts has the same time as startedAt and already ends
    // with scale 1. The small tolerance makes that frame count as started.
    bool levelStarted = samples[i].at > StubLevelController::startedAt - 1e-9;
    EXPECT_EQ(samples[i].timeScale, levelStarted ? 1.0f : 0.0f) << "frame at " << samples[i].at;
  }
  EXPECT_FALSE(nav->IsTransitionRunning());
}

TEST_F(NavigateSceneTest, OverlayCoversTheLoadAndHidesTwoSecondsIntoTheLevel) {
  ASSERT_FALSE(Overlay()->activeSelf());
  nav->LoadGameLevel(12);
  Frames(1);
  EXPECT_TRUE(Overlay()->activeSelf());
  EXPECT_EQ(OverlayState(), "Start");
  // One frame plus 0.95 s stays just under the first second, and the next 0.1 s crosses it.
  engine::Runtime::Get().RunFor(0.95);
  EXPECT_EQ(OverlayState(), "Start");
  engine::Runtime::Get().RunFor(0.1);
  EXPECT_EQ(OverlayState(), "Loading");
  EXPECT_EQ(Cover()->color.a, 1.0f);  // the old scene is covered before it goes

  while (StubLevelController::startedAt < 0 && engine::Time::unscaledTime < 5.0f) Frames(1);
  // The loop above also ends after 5 seconds, so a level that never starts fails here instead of
  // hanging the test.
  ASSERT_EQ(ActiveScene(), "Level 2");
  // The overlay came along with the navigator and still covers the level's first frames.
  EXPECT_TRUE(Overlay()->activeInHierarchy());
  // Counted from the controller's start: at 1.1 s the overlay is fading out, at 1.9 s it is still
  // active, and at 2.1 s it is gone.
  engine::Runtime::Get().RunFor(1.1);
  EXPECT_EQ(OverlayState(), "End");
  engine::Runtime::Get().RunFor(0.8);
  EXPECT_TRUE(Overlay()->activeSelf());
  EXPECT_TRUE(nav->IsTransitionRunning());
  engine::Runtime::Get().RunFor(0.2);
  EXPECT_FALSE(Overlay()->activeSelf());
  EXPECT_FALSE(nav->IsTransitionRunning());
  EXPECT_EQ(Cover()->color.a, 0.0f);
}

TEST_F(NavigateSceneTest, ASecondTapDuringATransitionLoadsTheLevelOnce) {
  // Static so that the lambda can count without a capture; it is set to zero by hand because it
  // outlives the test.
  static int loads;
  loads = 0;
  // Subscribed after "Boot" was created, so only the loads made below are counted.
  SceneLoadedGuard guard(
      engine::SceneManager::sceneLoaded().Subscribe([](engine::Scene) { ++loads; }));
  nav->LoadGameLevel(1);
  engine::Runtime::Get().RunFor(0.5);
  // Level 11 belongs to the other map. Half a second in, the first transition is still running, so
  // ending in "Level 1" after one load shows that this call was dropped.
  nav->LoadGameLevel(11);
  engine::Runtime::Get().RunFor(5.0);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(ActiveScene(), "Level 1");
}

TEST_F(NavigateSceneTest, LeavingAPausedLevelReachesTheStartMenu) {
  nav->LoadGameLevel(0);
  engine::Runtime::Get().RunFor(5.0);
  ASSERT_EQ(ActiveScene(), "Level 1");
  // The pause pop-up has stopped game time when "Yes" is pressed.
  engine::Time::timeScale = 0.0f;
  // With game time stopped, a wait measured in scaled time would never end.
  nav->LoadStartMenu(SpecialLoadStartScene::NormalLoad, 0.0f);
  Frames(3);
  EXPECT_EQ(ActiveScene(), "Start Scene");
  EXPECT_EQ(nav->StartLoadOption, SpecialLoadStartScene::NormalLoad);
}

TEST_F(NavigateSceneTest, StartMenuWaitsForItsDelayAndKeepsTheOption) {
  // The delay of 1.5 s is bracketed: nothing has changed at 1.4 s, and the menu is active at 1.6
  // s.
  nav->LoadStartMenu(SpecialLoadStartScene::LoadWithMap, 1.5f);
  engine::Runtime::Get().RunFor(1.4);
  EXPECT_EQ(ActiveScene(), "Boot");
  engine::Runtime::Get().RunFor(0.2);
  EXPECT_EQ(ActiveScene(), "Start Scene");
  EXPECT_EQ(nav->StartLoadOption, SpecialLoadStartScene::LoadWithMap);
}

TEST_F(NavigateSceneTest, GameOverLoadsTheResultsAtOnce) {
  nav->LoadGameOver();
  // Two frames are enough, as this path has neither an overlay nor a delay.
  Frames(2);
  EXPECT_EQ(ActiveScene(), "End Game Scene");
}

TEST_F(NavigateSceneTest, TheFirstNavigatorStaysAndSurvivesLoads) {
  engine::SceneManager::RegisterScene("Loading Again", [] {
    engine::GameObject::Create("NavigateScene")->AddComponent<NavigateScene>();
  });
  engine::SceneManager::LoadSceneAsync("Loading Again");
  Frames(3);
  ASSERT_EQ(ActiveScene(), "Loading Again");
  EXPECT_EQ(NavigateScene::Instance(), nav);
  // Inactive objects are included, so the second navigator must really be destroyed and not just
  // switched off.
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<NavigateScene>(true).size(), 1u);
}

TEST_F(NavigateSceneTest, QuitGameQuitsTheApplication) {
  nav->QuitGame();
  Frames(1);
  EXPECT_TRUE(engine::Runtime::Get().HasQuit());
}

}  // namespace
