// The level controller: timer, horde bar, mission text, joystick, tutorial.
#include <cmath>
#include <limits>

#include "engine/camera/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/StorageKey.h"
#include "game/foundation/TweenKey.h"
#include "tests/unit/level/LevelFixture.h"

namespace {

// These tests start a real level HUD and drive it by running frames, raising events or calling the
// controller, then read back what the player would see and hear. Run values are written by
// PrepareRun before StartLevel builds the HUD, because the first frame already draws from them.
// Checks go through UI paths, object visibility, counted sounds, running tweens and the time
// scale. Several tests pick values on both sides of a threshold, so moving a limit by one breaks
// them. The time formatter is the one part tested without a level.
TEST(ConvertToMinuteTime, RoundsHalvesToEvenAndWrapsAtAnHour) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Rounding comes before the split into minutes and seconds: 119.5 becomes 120 and so 02:00, not
  // 01:60. Halves go to the even neighbour, so 1.5 and 2.5 both give 2. Minutes wrap at 60: 3661 s
  // is 61 min 1 s and shows 01:01, and 7199.6 rounds to 7200, two full hours, hence 00:00. The
  // text for -1 pins the padding of a negative second, and NaN reads as zero.
  const Case cases[] = {
      {0, "00:00"},
      {75, "01:15"},
      {600, "10:00"},
      {3600, "00:00"},
      {3661, "01:01"},
      {59.4, "00:59"},
      {0.5, "00:00"},
      {1.5, "00:02"},
      {2.5, "00:02"},
      {119.5, "02:00"},
      {-1, "00:0-1"},
      {7199.6, "00:00"},
      {std::numeric_limits<double>::quiet_NaN(), "00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CanvasLevel::ConvertToMinuteTime(c.seconds), c.text) << c.seconds;
}

TEST_F(LevelTest, StartSetsTheFrameRateTimeScaleTimerIconAndFindsTheLeader) {
  PrepareRun(120);
  engine::Time::timeScale = 0.0f;  // as the level transition leaves it
  StartLevel();
  // The fixture sets 60 before each test, so 59 can only come from the level's start.
  EXPECT_EQ(engine::Application::targetFrameRate, 59);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  // StartLevel hands nothing to BuildLevelHud, so the level must have found the leader in the
  // scene by itself.
  EXPECT_EQ(level->targetControllerReference.get(), target);
  EXPECT_EQ(CanvasLevel::Instance(), level);
  EXPECT_EQ(Text("CanvasLevel/txtTime"), "02:00");
  // The sprite number comes from row 0 of the requirement sheet because PrepareRun selects level
  // 0.
  EXPECT_EQ(RawText("CanvasLevel/missionPanel/tmpMissionIcon"),
            "<sprite=" + std::to_string(LevelRequirementSheet::Get(0).idMisison) + ">");
  EXPECT_EQ(Text("CanvasLevel/missionPanel/tmpMissionInfor"), "0/20");
  EXPECT_EQ(Text("CanvasLevel/txtCreepCount"), "0");
  EXPECT_TRUE(Shown(level->tutorialHand));
  EXPECT_FALSE(Shown(level->inforAlertTime));
}

TEST_F(LevelTest, TimerCountsWithRushOnceAt31AndTicksFrom10To0ThenOffersTheTimeOut) {
  PrepareRun(120);
  StartLevel();
  // One tick may take a second, so 1.1 s allows exactly one with a little slack. The limit is
  // measured in unscaled time, which lets the wait fail instead of hanging when the time scale is
  // 0.
  ASSERT_TRUE(RunUntilTime("01:59", 1.1));
  // This stretch of 87 ticks needs the long default limit. 32 is the last value before the
  // warning, so silence here and one sound at 31 fix the threshold exactly.
  EXPECT_TRUE(RunUntilTime("00:32"));
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_TIME_RUSH), 0);
  EXPECT_FALSE(Shown(level->inforAlertTime));
  ASSERT_TRUE(RunUntilTime("00:31", 1.1));
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_TIME_RUSH), 1);
  EXPECT_TRUE(Shown(level->inforAlertTime));

  ASSERT_TRUE(RunUntilTime("00:11"));
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_TIME_TICK), 0);
  EXPECT_FALSE(TweenPlaying(TweenKey::TWEEN_ChangeColorTimeText));
  // Both ends of the range tick: the count is 11 - 10 = 1 at ten seconds and 11 - 0 = 11 at zero.
  for (int s = 10; s >= 0; --s) {
    const std::string text = CanvasLevel::ConvertToMinuteTime(s);
    ASSERT_TRUE(RunUntilTime(text, 1.1)) << text;
    EXPECT_EQ(Played(AudioKey::AUDIO_KEY_TIME_TICK), 11 - s) << text;
    EXPECT_TRUE(TweenPlaying(TweenKey::TWEEN_ChangeColorTimeText)) << text;
    EXPECT_TRUE(TweenPlaying(TweenKey::TWEEN_ChangeScaleTimeText)) << text;
  }
  // The rush sound belongs to crossing 31, not to each second below it, so the count has not moved
  // since.
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_TIME_RUSH), 1);
  EXPECT_TRUE(Shown(level->popupTimeOut));
  // Reaching zero stops game time, which is what keeps the timer from ticking on behind the
  // pop-up.
  EXPECT_EQ(engine::Time::timeScale, 0.0f);

  // Nothing else happens until the player acts (well within the pop-up's countdown).
  RunFor(5.0);
  EXPECT_EQ(Text("CanvasLevel/txtTime"), "00:00");
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_TIME_TICK), 11);
  EXPECT_TRUE(Shown(level->popupTimeOut));
  EXPECT_EQ(loads["End Game Scene"], 0);
}

TEST_F(LevelTest, HordeBarFillAndOverlaysFollowTheCount) {
  PrepareRun();
  StartLevel();
  struct Step {
    int count;
    float fill;
    bool yellow;
    bool red;
  };
  // Counts reached one zombie at a time; the fill keeps its last value above 255.
  const Step steps[] = {{1, 1 / 255.0f, false, false},    {74, 74 / 255.0f, false, false},
                        {75, 75 / 255.0f, true, false},   {149, 149 / 255.0f, true, false},
                        {150, 150 / 255.0f, false, true}, {255, 1.0f, false, true},
                        {256, 1.0f, false, true},         {300, 1.0f, false, true}};
  // The count carries over from row to row, so the rows must be in ascending order; each one adds
  // only the difference.
  int count = 0;
  for (const Step& s : steps) {
    while (count < s.count) {
      level->OnChangeTextCountZombie(1);
      ++count;
    }
    EXPECT_EQ(level->GetZombiesCount(), s.count);
    EXPECT_EQ(Text("CanvasLevel/txtCreepCount"), std::to_string(s.count));
    // The fill is count / 255, so 75 zombies give about 0.294. The rows sit on both sides of each
    // limit: yellow covers 75 to 149, and from 150 red replaces it instead of joining it.
    EXPECT_NEAR(level->progressFill->fillAmount(), s.fill, 1e-6f) << s.count;
    EXPECT_EQ(Shown(level->wrapYellow), s.yellow) << s.count;
    EXPECT_EQ(Shown(level->wrapRed), s.red) << s.count;
  }
  // Back down: the overlays follow; at 0 the bar keeps the fill of one zombie.
  while (count > 74) {
    level->OnChangeTextCountZombie(-1);
    --count;
  }
  // Going from 300 to 74 crosses both limits downwards and stops one below the yellow one.
  EXPECT_FALSE(Shown(level->wrapYellow));
  EXPECT_FALSE(Shown(level->wrapRed));
  while (count > 0) {
    level->OnChangeTextCountZombie(-1);
    --count;
  }
  EXPECT_EQ(Text("CanvasLevel/txtCreepCount"), "0");
  EXPECT_NEAR(level->progressFill->fillAmount(), 1 / 255.0f, 1e-6f);
}

TEST_F(LevelTest, DecreaseAtZeroIsIgnoredWithoutPulse) {
  PrepareRun();
  StartLevel();
  RunFor(0.5);  // the start's own redraw is no pulse either
  EXPECT_FALSE(TweenPlaying(TweenKey::TWEEN_TweenAddZombie));
  level->OnChangeTextCountZombie(-1);
  // The frame gives a pulse the chance to start, so its absence below means something.
  Frames(1);
  EXPECT_EQ(level->GetZombiesCount(), 0);
  EXPECT_EQ(Text("CanvasLevel/txtCreepCount"), "0");
  EXPECT_FALSE(TweenPlaying(TweenKey::TWEEN_TweenAddZombie));
  // The same tween check turns true for a real increase, which shows that the earlier false
  // results were not due to a wrong tween id.
  level->OnChangeTextCountZombie(1);
  Frames(1);
  EXPECT_TRUE(TweenPlaying(TweenKey::TWEEN_TweenAddZombie));
  // A larger drop than the count leaves 0, never less.
  level->OnChangeTextCountZombie(-5);
  EXPECT_EQ(level->GetZombiesCount(), 0);
}

TEST_F(LevelTest, MissionTextColoursAndThreeTimesCapThroughTheHub) {
  PrepareRun(120, 30, 20);
  StartLevel();
  const engine::Color white = engine::Color::White();
  const engine::Color green = engine::Color::FromRGB(104, 227, 0);
  const engine::Color red = engine::Color::FromRGB(226, 38, 0);
  struct Case {
    int16_t counter;
    const char* text;
    engine::Color colour;
  };
  // With 20 required, white lasts to 19, green runs from 20 to 59, and red starts at three times
  // the goal, 60. Past that the text stays at 60/20, as the row for 75 shows.
  const Case cases[] = {{19, "19/20", white},
                        {20, "20/20", green},
                        {59, "59/20", green},
                        {60, "60/20", red},
                        {75, "60/20", red}};
  for (const Case& c : cases) {
    // The score handler listens first, so the HUD draws the counter already raised.
    ScoreHandler::Instance()->MissionValueCollector = int16_t(c.counter - 1);
    // The raise adds one to the value set above, for example 18 to 19, so the HUD is tested
    // through the event and not by a direct redraw.
    ObserverListener::Instance()->OnMissionExecute.Raise(0, 1);
    // Only the drawn number is capped: the stored counter really reaches 75.
    EXPECT_EQ(ScoreHandler::Instance()->MissionValueCollector, c.counter);
    EXPECT_EQ(Text("CanvasLevel/missionPanel/tmpMissionInfor"), c.text) << c.counter;
    EXPECT_TRUE(level->tmpMissionInfor->color.SameBytes(c.colour)) << c.counter;
  }
}

TEST_F(LevelTest, ControllerUnsubscribesFromMissionEventsWithItsScene) {
  PrepareRun();
  StartLevel();
  auto& event = ObserverListener::Instance()->OnMissionExecute;
  // Other objects listen to this event too, so the test compares a difference and not an absolute
  // count.
  const int withLevel = event.ListenerCount();
  engine::SceneManager::LoadSceneAsync("End Game Scene");
  // The load needs frames to finish and to take the old scene's objects with it.
  Frames(2);
  EXPECT_EQ(event.ListenerCount(), withLevel - 1);
  EXPECT_EQ(CanvasLevel::Instance(), nullptr);
  EXPECT_EQ(ILevelController::Instance(), nullptr);
  event.Raise(0, 1);  // only the score handler counts now
  EXPECT_EQ(ScoreHandler::Instance()->MissionValueCollector, 1);
}

TEST_F(LevelTest, ZeroJoystickBeforeInputNeitherHidesTheHandNorStartsSteering) {
  PrepareRun();
  StartLevel();
  // The zero input arrives by both routes, through the UI and by a direct call, and neither may
  // count as the first touch.
  ASSERT_TRUE(engine::UIQuery::SetJoystick(0.0f, 0.0f));
  level->OnListen_VectorTargetTouch(engine::Vector2(0.0f));
  EXPECT_TRUE(Shown(level->tutorialHand));
  EXPECT_FALSE(level->isFirstGamePlayTouch);
  EXPECT_FALSE(target->isFirstGamePlayTouch);

  ASSERT_TRUE(engine::UIQuery::SetJoystick(0.25f, -0.5f));
  EXPECT_FALSE(Shown(level->tutorialHand));
  EXPECT_TRUE(level->isFirstGamePlayTouch);
  EXPECT_TRUE(target->isFirstGamePlayTouch);
  // The two-dimensional stick value is stored as a Vector3 with z at 0, and the interface below
  // must return the same value.
  EXPECT_EQ(level->GetVectorTargetTouch(), engine::Vector3(0.25f, -0.5f, 0.0f));
  EXPECT_EQ(ILevelController::Instance()->GetVectorTargetTouch(),
            engine::Vector3(0.25f, -0.5f, 0.0f));

  ASSERT_TRUE(engine::UIQuery::SetJoystick(0.0f, 0.0f));  // released: stored, hand stays hidden
  EXPECT_EQ(level->GetVectorTargetTouch(), engine::Vector3(0.0f));
  EXPECT_FALSE(Shown(level->tutorialHand));
}

TEST_F(LevelTest, TutorialOpensOnTheFirstTickOnceAndStoresTheKey) {
  PrepareRun(120);
  // PrepareRun marks the tutorial as seen, so this must come after it and before the level starts.
  DataInGameHandler::Instance()->IsTutorialPlayed = false;
  StartLevel();
  // Starting alone stores nothing; the key is written when the tutorial opens.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(StorageKey::KEY_STORE_TUTORIAL));
  ASSERT_TRUE(RunUntilTime("01:59", 1.1));
  EXPECT_TRUE(Shown(level->popupTutorial));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(StorageKey::KEY_STORE_TUTORIAL, 0), 1);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  RunFor(3.0);
  EXPECT_EQ(Text("CanvasLevel/txtTime"), "01:59") << "the tutorial stops the timer";

  // Pages: one shown at a time, starting with page 1.
  EXPECT_EQ(Text("CanvasLevel/popupTutorial/tutorial1/txtTutorial").substr(0, 4), "Drag");
  EXPECT_EQ(Text("CanvasLevel/popupTutorial/tutorial2/txtTutorial"), "<hidden>");
  // Two steps forward lead from page 1 to page 3, and the two steps back further down retrace
  // them, so each move has to hide the page it leaves.
  EXPECT_TRUE(Tap("OnClick_Tutorial1_NextTutorial"));
  EXPECT_TRUE(Tap("OnClick_Tutorial2_NextTutorial"));
  EXPECT_EQ(Text("CanvasLevel/popupTutorial/tutorial1/txtTutorial"), "<hidden>");
  EXPECT_EQ(Text("CanvasLevel/popupTutorial/tutorial2/txtTutorial"), "<hidden>");
  EXPECT_NE(Text("CanvasLevel/popupTutorial/tutorial3/txtTutorial"), "<hidden>");
  EXPECT_TRUE(Tap("OnClick_Tutorial3_PrevTutorial"));
  EXPECT_TRUE(Tap("OnClick_Tutorial2_PrevTutorial"));
  EXPECT_NE(Text("CanvasLevel/popupTutorial/tutorial1/txtTutorial"), "<hidden>");

  EXPECT_TRUE(Tap("OnClickClosePopUp"));
  EXPECT_EQ(engine::Time::timeScale, 0.0f) << "time runs again only after the closing animation";
  RunFor(PopUpInGame::CLOSE_SECONDS + 0.05);
  EXPECT_FALSE(Shown(level->popupTutorial));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  // Nine more ticks pass, from 119 to 110, and none of them may open the tutorial again.
  ASSERT_TRUE(RunUntilTime("01:50", 10.0));
  EXPECT_FALSE(Shown(level->popupTutorial)) << "shown once per level";
}

TEST_F(LevelTest, TutorialNeverOpensOnceSeen) {
  PrepareRun(120);
  StartLevel();
  // Two ticks go by, one more than an unseen tutorial needs to open.
  ASSERT_TRUE(RunUntilTime("01:58", 2.2));
  EXPECT_FALSE(Shown(level->popupTutorial));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(StorageKey::KEY_STORE_TUTORIAL));
}

}  // namespace

// What shows together must not cover each other, nor leave the window (a landscape screen is the
// level scene's to fit).
TEST_F(LevelTest, HudPartsShownTogetherNeitherOverlapNorLeaveTheScreen) {
  // Both sizes are 9:16 and one is twice the other, so the layout has to hold under scaling.
  const struct { int width, height; } screens[] = {{540, 960}, {1080, 1920}};
  // Only parts within one group are compared with each other. A tutorial page may therefore cover
  // the timer, but not the hand or its own close button.
  const std::vector<std::vector<const char*>> together = {
      // the HUD in the last seconds
      {"txtTime", "inforAlertTime", "missionPanel", "hordeBar", "txtCreepCount", "btnPause",
       "tutorialHand", "joystick"},
      // the tutorial over the HUD
      {"popupTutorial/tutorial1", "popupTutorial/btnClose", "tutorialHand"},
  };
  for (const auto& screen : screens) {
    // The size is set before the HUD is built, and the level is built anew for each size.
    engine::Screen::width = screen.width;
    engine::Screen::height = screen.height;
    PrepareRun();
    StartLevel();
    const engine::Rect window{0.0f, 0.0f, float(screen.width), float(screen.height)};
    for (const auto& group : together) {
      std::vector<std::pair<std::string, engine::Rect>> rects;
      for (const char* path : group) {
        // These paths start below the level's own transform, unlike the UI query paths, which
        // begin with CanvasLevel.
        engine::Transform* t = level->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        const engine::Rect r = t->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(r.x >= window.x && r.y >= window.y && r.max().x <= window.max().x &&
                    r.max().y <= window.max().y)
            << path << " leaves the " << screen.width << "x" << screen.height << " screen";
        rects.emplace_back(path, r);
      }
      // Starting j at i + 1 visits each pair once and never compares a part with itself: eight
      // parts give 28 pairs.
      for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
          EXPECT_FALSE(rects[i].second.Overlaps(rects[j].second))
              << rects[i].first << " covers " << rects[j].first << " at " << screen.width << "x"
              << screen.height;
    }
  }
  // The screen size is static and outlives the test, so it ends at this value whatever order the
  // screens are listed in.
  engine::Screen::width = 1080;
  engine::Screen::height = 1920;
}
