// The in-level pop-ups: time-out offer and end, extra time, pause, stacked pop-ups, and the
// level ending exactly once.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/StorageKey.h"
#include "game/level/ImgTimeCDInGame.h"
#include "game/level/PopUpTimeOut.h"
#include "tests/unit/level/LevelFixture.h"

namespace {

using engine::AdKind;
using engine::AdNetwork;

// These tests follow a level from its first time-out to its end and check that the results load
// exactly once on whichever path leads there. ReachTimeOut plays a very short level down to zero
// and leaves the pop-up open with game time stopped. From there a watched advert buys extra time,
// while the end button, the pop-up's countdown or the next time-out ends the level, with an
// interstitial first if one can be shown. Scene loads and opened adverts are counted, so a second
// ending would show up. The last tests cover pausing and stacked pop-ups.
class TimeOutTest : public LevelTest {
 protected:
  // A level at its first time-out, the pop-up open.
  void ReachTimeOut(int16_t require = 20, int16_t collected = 0, int16_t gameTime = 3) {
    // PrepareRun takes its values in another order than this helper: time, bonus, requirement,
    // then the collected count.
    PrepareRun(gameTime, 30, require, collected);
    StartLevel();
    // The default of 3 s starts the level inside the last ten seconds, so the ticks for 2, 1 and 0
    // have already sounded on return.
    ASSERT_TRUE(RunUntilTime("00:00", gameTime + 1.0));
    // A failed ASSERT returns from the function it stands in, which is why this helper returns
    // void.
    ASSERT_TRUE(Shown(level->popupTimeOut));
    popUp = level->popupTimeOut->GetComponent<PopUpTimeOut>();
    ASSERT_NE(popUp, nullptr);
    // Reading the count empties the recorded advert events, so each test counts from this point
    // on.
    InterstitialsOpened();
  }
  static const char* kProgress;
  PopUpTimeOut* popUp = nullptr;
};
const char* TimeOutTest::kProgress = "CanvasLevel/popupTimeOut/missionProgressTMP";

TEST_F(TimeOutTest, PercentTextAndPictureFollowTheMissionResult) {
  ReachTimeOut(20, 0);
  struct Case {
    int16_t require;
    int16_t counter;
    const char* raw;
    bool victory;
  };
  // The percentage is the counter over the requirement: 19/20 is 95 and still a failure, 20/20 is
  // a victory. 80/20 would be 400 but is capped at 300. A requirement of 0 gives 0 % and a failure
  // instead of a division by zero.
  const Case cases[] = {
      {20, 19, "<sprite=0> <color=#FFFFFF>95%</color>", false},
      {20, 20, "<sprite=0> <color=#68E300>100%</color>", true},
      {20, 80, "<sprite=0> <color=#68E300>300%</color>", true},
      {0, 5, "<sprite=0> <color=#FFFFFF>0%</color>", false},
  };
  for (const Case& c : cases) {
    // The pop-up reads the mission values when it is shown, so they are changed while it is
    // hidden.
    level->popupTimeOut->SetActive(false);
    ScoreHandler::Instance()->MissionRequireValue = c.require;
    ScoreHandler::Instance()->MissionValueCollector = c.counter;
    level->popupTimeOut->SetActive(true);
    EXPECT_EQ(RawText(kProgress), c.raw) << c.counter << "/" << c.require;
    EXPECT_EQ(popUp->victoryImg->enabled(), c.victory) << c.counter << "/" << c.require;
    EXPECT_EQ(popUp->failImg->enabled(), !c.victory) << c.counter << "/" << c.require;
  }
  EXPECT_EQ(Text("CanvasLevel/popupTimeOut/textInfo"), "Want more? Watch Ads\nfor additional 30s");
  EXPECT_TRUE(popUp->btnAddTimeOnAds->interactable);
  EXPECT_FALSE(Shown(popUp->failConnectionNetwork));
}

TEST_F(TimeOutTest, WatchedAdvertAddsTheBonusAndTheTimerCountsOnToTheFinalEnd) {
  ReachTimeOut(20, 4);
  ASSERT_TRUE(Shown(level->inforAlertTime));
  ASSERT_TRUE(Tap("OnClick_ViewAds"));
  RunFor(2.0);  // the advert is on screen; game time stays stopped
  EXPECT_TRUE(Shown(level->popupTimeOut));
  // That makes 2.4 s in total: 2 s of advert and 0.3 s until the reward, plus a small margin.
  RunFor(0.4);  // closed watched; the reward follows 0.3 s later
  EXPECT_TRUE(popUp->isViewed);
  EXPECT_FALSE(Shown(level->popupTimeOut));
  EXPECT_FALSE(Shown(level->inforAlertTime));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(Text("CanvasLevel/txtTime"), "00:30");

  // The short first run was below 31 s as well, so only the difference from here on counts.
  const int rushBefore = Played(AudioKey::AUDIO_KEY_TIME_RUSH);
  ASSERT_TRUE(RunUntilTime("00:29", 1.1));
  EXPECT_TRUE(Shown(level->inforAlertTime)) << "31 s or less left: the alert shows again";
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_TIME_RUSH), rushBefore + 1);

  // The next time-out ends the level: no pop-up, one interstitial, the results once.
  ASSERT_TRUE(RunUntilTime("00:00", 31.0));
  Frames(1);
  EXPECT_FALSE(Shown(level->popupTimeOut));
  // This also resets the count, so the zero further down means that no second advert followed.
  EXPECT_EQ(InterstitialsOpened(), 1);
  EXPECT_EQ(loads["End Game Scene"], 0) << "the interstitial is on screen";
  RunFor(2.5);
  EXPECT_EQ(loads["End Game Scene"], 1);
  RunFor(3.0);
  EXPECT_EQ(loads["End Game Scene"], 1);
  EXPECT_EQ(InterstitialsOpened(), 0);
  // Adding 99 before dividing by 100 rounds the share up: with a base of 101, 20 % is 20.2 and
  // pays 21.
  EXPECT_EQ(ScoreHandler::Instance()->brainScoreInGame,
            (ScoreHandler::Instance()->GetLevelBaseReward() * 20 + 99) / 100)
      << "4/20 is below 100 % and still earns its share";
}

TEST_F(TimeOutTest, WatchAdsWithoutARewardedAdvertTellsThePlayer) {
  ReachTimeOut(20, 4);
  // Only the rewarded kind is turned off; interstitials stay available.
  AdNetwork::Control().SetAvailable(AdKind::RewardedVideo, false);
  ASSERT_TRUE(Tap("OnClick_ViewAds"));
  EXPECT_EQ(Text("CanvasLevel/popupTimeOut/textInfo"), PopUpTimeOut::NO_ADS_TEXT);
  EXPECT_TRUE(Shown(level->popupTimeOut)) << "the player can still end the level";
  EXPECT_FALSE(popUp->isViewed);
  // Shown again, the pop-up offers the advert again.
  AdNetwork::Control().SetAvailable(AdKind::RewardedVideo, true);
  // Hiding and showing the pop-up redraws it, which replaces the notice with the offer.
  level->popupTimeOut->SetActive(false);
  level->popupTimeOut->SetActive(true);
  EXPECT_EQ(Text("CanvasLevel/popupTimeOut/textInfo"), "Want more? Watch Ads\nfor additional 30s");
}

TEST_F(TimeOutTest, EndButtonComputesTheBrainsShowsAnInterstitialAndLoadsTheResultsOnce) {
  ReachTimeOut(20, 25);  // 125 %
  const int base = ScoreHandler::Instance()->GetLevelBaseReward();
  ASSERT_TRUE(Tap("OnClick_EndGame"));
  EXPECT_FALSE(popUp->btnAddTimeOnAds->interactable) << "no more time once the end is under way";
  // A tap on a button that is not interactable reports false. The end button still accepts its
  // tap, but the press changes nothing.
  EXPECT_FALSE(Tap("OnClick_ViewAds"));
  EXPECT_TRUE(Tap("OnClick_EndGame"));  // a second press is ignored
  // One second is half of the advert, so the results must still be waiting.
  RunFor(1.0);
  EXPECT_EQ(loads["End Game Scene"], 0);
  EXPECT_TRUE(Shown(level->popupTimeOut)) << "the pop-up stays open until the results replace it";
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  RunFor(1.5);
  EXPECT_EQ(loads["End Game Scene"], 1);
  // 25 of 20 is 125 %, again rounded up: a base of 101 would pay 127 for 126.25.
  EXPECT_EQ(ScoreHandler::Instance()->brainScoreInGame, (base * 125 + 99) / 100);
  EXPECT_EQ(InterstitialsOpened(), 1);
}

TEST_F(TimeOutTest, CountdownEndEndsTheLevelLikeTheEndButton) {
  ReachTimeOut(20, 20);
  // Half a second before the end nothing may have happened; the next step goes 0.1 s past it.
  RunFor(ImgTimeCDInGame::COUNTDOWN_SECONDS - 0.5);
  EXPECT_EQ(InterstitialsOpened(), 0);
  RunFor(0.6);
  EXPECT_TRUE(popUp->IsEnding());
  EXPECT_EQ(InterstitialsOpened(), 1);
  RunFor(2.5);
  EXPECT_EQ(loads["End Game Scene"], 1);
  // At exactly 100 % the rounding adds nothing, so the reward is the base itself.
  EXPECT_EQ(ScoreHandler::Instance()->brainScoreInGame,
            ScoreHandler::Instance()->GetLevelBaseReward());
}

TEST_F(TimeOutTest, LevelEndsOnceWhenTheCountdownRunsOutDuringTheEndInterstitial) {
  AdNetwork::Control().SetShowSeconds(15.0f);  // outlasts the countdown
  ReachTimeOut();
  // The end button is pressed with 2 s of the countdown left, so both ways of ending the level
  // overlap.
  RunFor(ImgTimeCDInGame::COUNTDOWN_SECONDS - 2.0);
  ASSERT_TRUE(Tap("OnClick_EndGame"));
  RunFor(5.0);  // the countdown ends behind the advert
  EXPECT_EQ(loads["End Game Scene"], 0);
  // Together with the 5 s before, this passes the 15 s of the advert, and only then may the
  // results load.
  RunFor(12.0);
  EXPECT_EQ(loads["End Game Scene"], 1);
  EXPECT_EQ(InterstitialsOpened(), 1);
}

TEST_F(TimeOutTest, ExtraTimeHidesTheCountdownBeforeItEnds) {
  ReachTimeOut();
  ASSERT_TRUE(Tap("OnClick_ViewAds"));
  RunFor(2.4);
  ASSERT_FALSE(Shown(level->popupTimeOut));
  // Hiding the pop-up must also stop its countdown, or it would end the level in the middle of the
  // extra time.
  RunFor(ImgTimeCDInGame::COUNTDOWN_SECONDS);  // long past the countdown's length
  EXPECT_FALSE(popUp->IsEnding());
  EXPECT_EQ(InterstitialsOpened(), 0);
  EXPECT_EQ(loads["End Game Scene"], 0);
  // The timer has used up part of the 30 bonus seconds, which shows that the level really went on.
  EXPECT_EQ(Text("CanvasLevel/txtTime"), "00:20");
}

TEST_F(TimeOutTest, AdvertClosedEarlyOrMissingGrantsNothingAndTheCountdownGoesOn) {
  ReachTimeOut();
  AdNetwork::Control().SetNextOutcome(engine::AdOutcome::CloseEarly);
  ASSERT_TRUE(Tap("OnClick_ViewAds"));
  RunFor(2.0);
  EXPECT_FALSE(popUp->isViewed);
  EXPECT_TRUE(Shown(level->popupTimeOut));
  AdNetwork::Control().SetAvailable(AdKind::RewardedVideo, false);
  // The button still takes the tap, but no advert is there to open and the timer gains nothing.
  ASSERT_TRUE(Tap("OnClick_ViewAds"));
  EXPECT_FALSE(AdNetwork::Control().IsShowing());
  EXPECT_EQ(Text("CanvasLevel/txtTime"), "00:00");
  // A full countdown length covers whatever was left of it, and the next wait covers the
  // interstitial at the end.
  RunFor(ImgTimeCDInGame::COUNTDOWN_SECONDS);  // the countdown still ends the level
  RunFor(2.5);
  EXPECT_EQ(loads["End Game Scene"], 1);
}

TEST_F(TimeOutTest, NoNetworkShowsTheNoticeOnceAndTheEndButtonEndsAtOnce) {
  ReachTimeOut();
  // The network drops after the pop-up has opened, so the check has to happen at the press.
  engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
  ASSERT_TRUE(Tap("OnClick_ViewAds"));
  EXPECT_TRUE(Shown(popUp->failConnectionNetwork));
  ASSERT_TRUE(Tap("OnClick_ViewAds"));
  EXPECT_TRUE(Shown(popUp->failConnectionNetwork));
  EXPECT_FALSE(AdNetwork::Control().IsShowing());
  ASSERT_TRUE(Tap("OnClick_EndGame"));
  // No advert stands in between, so two frames are enough for the results to load.
  Frames(2);
  EXPECT_EQ(loads["End Game Scene"], 1);
  EXPECT_EQ(InterstitialsOpened(), 0);
}

TEST_F(TimeOutTest, NoNetworkAtTheFinalTimeOutEndsTheLevelAtOnce) {
  ReachTimeOut(20, 10);
  // The extra time is earned while the network is still up; only the final time-out meets the lost
  // connection.
  ASSERT_TRUE(Tap("OnClick_ViewAds"));
  RunFor(2.4);
  engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
  ASSERT_TRUE(RunUntilTime("00:00", 31.0));
  EXPECT_TRUE(level->IsLevelEnded());
  Frames(2);
  EXPECT_EQ(loads["End Game Scene"], 1);
  EXPECT_EQ(InterstitialsOpened(), 0);
  // 10 of 20 is 50 %, so skipping the interstitial does not cost the player the reward.
  EXPECT_EQ(ScoreHandler::Instance()->brainScoreInGame,
            (ScoreHandler::Instance()->GetLevelBaseReward() * 50 + 99) / 100);
}

TEST_F(TimeOutTest, NoInterstitialReadyAtTheFinalTimeOutEndsTheLevelAtOnce) {
  ReachTimeOut();
  ASSERT_TRUE(Tap("OnClick_ViewAds"));
  RunFor(2.4);
  // Turning interstitials off after the reward leaves the first advert untouched and affects only
  // the final one.
  AdNetwork::Control().SetAvailable(AdKind::Interstitial, false);
  ASSERT_TRUE(RunUntilTime("00:00", 31.0));
  Frames(2);
  EXPECT_EQ(loads["End Game Scene"], 1);
}

// Regression: after the final time-out the timer, still waiting at 0, ticked on to 00:0-1 and
// timed out a second time while the interstitial was on screen.
TEST_F(TimeOutTest, TimerStopsAtTheFinalTimeOut) {
  ReachTimeOut();
  ASSERT_TRUE(Tap("OnClick_ViewAds"));
  RunFor(2.4);
  // This is set after the rewarded advert has closed, so it lengthens only the interstitial.
  AdNetwork::Control().SetShowSeconds(6.0f);  // game time runs behind this one
  ASSERT_TRUE(RunUntilTime("00:00", 31.0));
  Frames(2);
  EXPECT_EQ(InterstitialsOpened(), 1);
  // Four of the six seconds pass with game time running, long enough for a timer that had not
  // stopped to tick again.
  RunFor(4.0);
  EXPECT_EQ(Text("CanvasLevel/txtTime"), "00:00");
  // Three ticks come from the first run (2, 1, 0) and eleven from the bonus time (10 down to 0).
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_TIME_TICK), 3 + 11);
  level->ForceTimeOut();  // any further time-out is ignored
  // The completion is reported by hand while the advert is still open; the single load counted at
  // the end shows that it adds no second ending.
  level->OnCompleteWatchInterstitialAds();
  EXPECT_EQ(loads["End Game Scene"], 0);
  RunFor(3.0);
  EXPECT_EQ(loads["End Game Scene"], 1);
  EXPECT_EQ(InterstitialsOpened(), 0);
}

TEST_F(LevelTest, PauseStopsTimeNoResumesAfterTheClosingAnimationYesLeavesWithoutBanking) {
  // 30 of 20 collected would be worth a reward, so the unchanged currency below proves that
  // leaving pays nothing.
  PrepareRun(120, 30, 20, 30);
  StartLevel();
  const std::string currency = engine::PlayerPrefs::GetString(StorageKey::KEY_STORE_CURRENCY, "");
  ASSERT_TRUE(Tap("OnClickOpenPausePopUp"));
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  ASSERT_TRUE(Tap("OnNoClick"));
  // Time stays stopped during the whole closing animation: the checks lie 0.1 s before and 0.05 s
  // after its end.
  RunFor(PopUpInGame::CLOSE_SECONDS - 0.1);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_TRUE(Shown(level->popupPauseGame));
  RunFor(0.15);
  EXPECT_FALSE(Shown(level->popupPauseGame));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);

  ASSERT_TRUE(Tap("OnClickOpenPausePopUp"));
  ASSERT_TRUE(Tap("OnYesClick"));
  EXPECT_TRUE(Tap("OnYesClick"));  // ignored: the start menu loads once
  Frames(3);
  EXPECT_EQ(loads["Start Scene"], 1);
  EXPECT_EQ(loads["End Game Scene"], 0);
  EXPECT_EQ(ScoreHandler::Instance()->brainScoreInGame, 0);
  EXPECT_EQ(engine::PlayerPrefs::GetString(StorageKey::KEY_STORE_CURRENCY, ""), currency);
  // The time scale must be back at 1, or the start menu would begin with game time stopped.
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(LevelTest, StackedPopUpsKeepTimeStoppedUntilTheLastCloses) {
  PrepareRun(120);
  // PrepareRun marks the tutorial as seen, so the flag is cleared after it to get a first pop-up
  // to stack on.
  DataInGameHandler::Instance()->IsTutorialPlayed = false;
  StartLevel();
  ASSERT_TRUE(RunUntilTime("01:59", 1.1));
  ASSERT_TRUE(Shown(level->popupTutorial));
  ASSERT_TRUE(Tap("OnClickOpenPausePopUp"));
  // Time runs again only when this count is back at 0, so closing one of two pop-ups is not
  // enough.
  EXPECT_EQ(PopUpInGame::ShownCount(), 2);
  ASSERT_TRUE(Tap("OnNoClick"));
  RunFor(1.0);
  EXPECT_FALSE(Shown(level->popupPauseGame));
  EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the tutorial is still open";
  EXPECT_EQ(Text("CanvasLevel/txtTime"), "01:59");
  ASSERT_TRUE(Tap("OnClickClosePopUp"));
  RunFor(1.0);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(PopUpInGame::ShownCount(), 0);
}

TEST_F(TimeOutTest, PauseIsRefusedOverTheTimeOutPopUp) {
  ReachTimeOut();
  // The method is called directly, so the refusal has to come from the controller and not from a
  // covered button.
  level->OnClickOpenPausePopUp();
  EXPECT_FALSE(Shown(level->popupPauseGame));
}

}  // namespace
