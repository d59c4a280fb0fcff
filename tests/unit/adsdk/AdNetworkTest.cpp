/*
 * Checks the simulated ad network itself, without the game's manager. Show and load calls answer
 * at once, but their events are queued and raised in a later frame, and an advert runs on real
 * time for 2 s, or 1 s when set to close early. The fixture turns the events it subscribes to into
 * words with a time stamp, so a test can compare a whole sequence with one list. The control
 * object plays the part of the user and of the network's stock: it sets availability and outcomes
 * and can end an advert on demand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/adsdk/AdNetwork.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

using engine::AdKind;
using engine::AdNetwork;
using engine::AdOutcome;

// Records every ad network event as a word, with the real time it arrived.
class AdNetworkTest : public ::testing::Test {
 protected:
  // The reset has to come before the subscriptions, because it drops all listeners; in the other
  // order the fixture would record nothing.
  void SetUp() override {
    engine::Runtime::Get().Reset();
    AdNetwork::rewardedVideoOpened.Subscribe([this] { Log("rvOpened"); });
    AdNetwork::rewardedVideoClosed.Subscribe([this] { Log("rvClosed"); });
    AdNetwork::rewardedVideoRewarded.Subscribe(
        [this](const engine::AdPlacement& p) { Log("rvRewarded:" + p.placementName); });
    AdNetwork::interstitialOpened.Subscribe([this] { Log("isOpened"); });
    AdNetwork::interstitialClosed.Subscribe([this] { Log("isClosed"); });
    AdNetwork::offerwallShowFailed.Subscribe(
        [this](const engine::AdError& e) { Log("owFailed:" + e.description); });
    AdNetwork::offerwallAvailabilityChanged.Subscribe(
        [this](bool a) { Log(std::string("owAvailable:") + (a ? "1" : "0")); });
  }
  // The handlers hold this fixture's pointer, so they are dropped before the fixture is destroyed.
  void TearDown() override { engine::Runtime::Get().Reset(); }

  // Fills both lists together, so index i in one matches index i in the other. Unscaled time keeps
  // the stamps moving while the game clock is stopped.
  void Log(const std::string& what) {
    events.push_back(what);
    times.push_back(engine::Time::unscaledTimeAsDouble);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step();
  }
  // Init and let its availability event pass.
  void Started() {
    AdNetwork::Init("b41d07fa");
    // Initialisation queues an offerwall availability event. It is let through and then cleared,
    // so that tests begin with an empty record.
    Frames(1);
    events.clear();
    times.clear();
  }
  // Gives the time of the first event with that word, or -1.0 if there is none. Two missing events
  // would compare equal, so tests check the event list first.
  double At(const std::string& what) const {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == what) return times[i];
    return -1.0;
  }

  std::vector<std::string> events;
  std::vector<double> times;
};

TEST_F(AdNetworkTest, RewardedWatchedToEndRewardsBeforeClosingAfterTwoRealSeconds) {
  Started();
  engine::Time::timeScale = 0.0f;  // adverts run on real time, whatever the game's clock does
  double shownAt = engine::Time::unscaledTimeAsDouble;
  ASSERT_TRUE(AdNetwork::ShowRewardedVideo());
  EXPECT_TRUE(events.empty()) << "events are raised in a later frame, never inside Show";
  EXPECT_TRUE(AdNetwork::Control().IsShowing());
  EXPECT_EQ(AdNetwork::Control().ShowingKind(), AdKind::RewardedVideo);

  engine::Runtime::Get().RunFor(1.0);
  EXPECT_EQ(events, (std::vector<std::string>{"rvOpened"}));
  // One of the two seconds has passed. The tolerance allows for time advancing in whole frames.
  EXPECT_NEAR(AdNetwork::Control().SecondsLeft(), 1.0f, 0.05f);

  engine::Runtime::Get().RunFor(1.1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"rvOpened", "rvRewarded:DefaultRewardedVideo", "rvClosed"}));
  // The close is raised on a frame, not at the exact moment, so up to one and a half frames at 60
  // per second are allowed.
  EXPECT_NEAR(At("rvClosed") - shownAt, 2.0, 1.5 / 60.0);
  // Exact equality holds because both events are raised in the same frame and read the same clock
  // value.
  EXPECT_EQ(At("rvRewarded:DefaultRewardedVideo"), At("rvClosed"));
  EXPECT_FALSE(AdNetwork::Control().IsShowing());
}

TEST_F(AdNetworkTest, CloseEarlyGrantsNothingAndAppliesToTheNextAdvertOnly) {
  Started();
  // Applies once: the second video below is watched to its end without the outcome being set back.
  AdNetwork::Control().SetNextOutcome(AdOutcome::CloseEarly);
  double shownAt = engine::Time::unscaledTimeAsDouble;
  ASSERT_TRUE(AdNetwork::ShowRewardedVideo());
  engine::Runtime::Get().RunFor(2.5);
  EXPECT_EQ(events, (std::vector<std::string>{"rvOpened", "rvClosed"}));
  EXPECT_NEAR(At("rvClosed") - shownAt, 1.0, 1.5 / 60.0);

  events.clear();
  ASSERT_TRUE(AdNetwork::ShowRewardedVideo());
  engine::Runtime::Get().RunFor(2.5);
  EXPECT_EQ(events,
            (std::vector<std::string>{"rvOpened", "rvRewarded:DefaultRewardedVideo", "rvClosed"}));
}

TEST_F(AdNetworkTest, OverlayClosesEarlyOrWatchesToEnd) {
  Started();
  ASSERT_TRUE(AdNetwork::ShowRewardedVideo());
  Frames(3);
  float left = AdNetwork::Control().SecondsLeft();
  // At 60 frames a second, three frames take 0.05 s, which leaves about 1.95 s.
  EXPECT_GT(left, 1.9f);
  EXPECT_LT(left, 2.0f);
  AdNetwork::Control().CloseEarly();
  // The advert leaves the screen at once, while its closed event waits for the next frame.
  EXPECT_FALSE(AdNetwork::Control().IsShowing());
  EXPECT_EQ(AdNetwork::Control().SecondsLeft(), 0.0f);
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"rvOpened", "rvClosed"}));

  events.clear();
  ASSERT_TRUE(AdNetwork::ShowRewardedVideo());
  // Lets the opened event out before the advert is ended.
  Frames(1);
  AdNetwork::Control().WatchToEnd();
  Frames(1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"rvOpened", "rvRewarded:DefaultRewardedVideo", "rvClosed"}));
  AdNetwork::Control().CloseEarly();  // nothing on screen: harmless
  Frames(1);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(AdNetworkTest, NothingIsAvailableOrShownBeforeInit) {
  EXPECT_FALSE(AdNetwork::IsRewardedVideoAvailable());
  EXPECT_FALSE(AdNetwork::ShowRewardedVideo());
  // A load request before initialisation has no effect: nothing is ready afterwards.
  AdNetwork::LoadInterstitial();
  EXPECT_FALSE(AdNetwork::IsInterstitialReady());
  EXPECT_FALSE(AdNetwork::ShowInterstitial());
  EXPECT_FALSE(AdNetwork::ValidateIntegration());
  // Gives any event wrongly queued by the refused calls the chance to appear.
  Frames(5);
  EXPECT_TRUE(events.empty());
}

TEST_F(AdNetworkTest, InterstitialNeedsALoadAndShowingUsesItUp) {
  Started();
  EXPECT_FALSE(AdNetwork::IsInterstitialReady());
  AdNetwork::LoadInterstitial();
  EXPECT_TRUE(AdNetwork::IsInterstitialReady());
  // Availability hides a load without discarding it. Once it is switched back on, the interstitial
  // can be shown without loading again.
  AdNetwork::Control().SetAvailable(AdKind::Interstitial, false);
  EXPECT_FALSE(AdNetwork::IsInterstitialReady());
  EXPECT_FALSE(AdNetwork::ShowInterstitial());
  AdNetwork::Control().SetAvailable(AdKind::Interstitial, true);
  ASSERT_TRUE(AdNetwork::ShowInterstitial());
  EXPECT_FALSE(AdNetwork::IsInterstitialReady());
  engine::Runtime::Get().RunFor(2.1);
  EXPECT_EQ(events, (std::vector<std::string>{"isOpened", "isClosed"}));
}

TEST_F(AdNetworkTest, OneAdvertAtATime) {
  Started();
  // With an interstitial loaded, its refusal below can only come from the video already on screen.
  AdNetwork::LoadInterstitial();
  ASSERT_TRUE(AdNetwork::ShowRewardedVideo());
  EXPECT_FALSE(AdNetwork::ShowRewardedVideo());
  EXPECT_FALSE(AdNetwork::ShowInterstitial());
  EXPECT_TRUE(AdNetwork::IsInterstitialReady()) << "a refused show keeps the load";
  engine::Runtime::Get().RunFor(2.1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"rvOpened", "rvRewarded:DefaultRewardedVideo", "rvClosed"}));
}

TEST_F(AdNetworkTest, UnavailableRewardedVideoIsNotShown) {
  Started();
  AdNetwork::Control().SetAvailable(AdKind::RewardedVideo, false);
  EXPECT_FALSE(AdNetwork::IsRewardedVideoAvailable());
  EXPECT_FALSE(AdNetwork::ShowRewardedVideo());
  Frames(3);
  EXPECT_TRUE(events.empty());
}

TEST_F(AdNetworkTest, DriverCommands) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  // All rows act on the same control, so the three accepted ones at the top leave their settings
  // for the checks after the loop. The row "next watch now" begins like a valid command, yet must
  // not set the outcome to watch.
  const std::vector<Case> cases = {
      {{"rewarded", "unavailable"}, true},
      {{"interstitial", "unavailable"}, true},
      {{"next", "close-early"}, true},
      {{"rewarded"}, false},
      {{"rewarded", "maybe"}, false},
      {{"banner", "available"}, false},
      {{"next", "skip"}, false},
      {{"next", "watch", "now"}, false},
      {{}, false},
  };
  auto& control = AdNetwork::Control();
  for (const Case& c : cases) {
    // An empty string means the command was accepted; otherwise it is the error text.
    std::string error = control.ParseCommand(c.args);
    EXPECT_EQ(error.empty(), c.ok) << ::testing::PrintToString(c.args) << " -> " << error;
  }
  EXPECT_FALSE(control.Available(AdKind::RewardedVideo));
  EXPECT_FALSE(control.Available(AdKind::Interstitial));
  EXPECT_EQ(control.NextOutcome(), AdOutcome::CloseEarly) << "a refused command changes nothing";
  EXPECT_EQ(control.ParseCommand({"rewarded", "available"}), "");
  EXPECT_EQ(control.ParseCommand({"next", "watch"}), "");
  EXPECT_TRUE(control.Available(AdKind::RewardedVideo));
  EXPECT_EQ(control.NextOutcome(), AdOutcome::Watch);
}

TEST_F(AdNetworkTest, ResetDropsStateSubscriptionsAndQueuedEvents) {
  Started();
  AdNetwork::Control().SetAvailable(AdKind::Interstitial, false);
  AdNetwork::Control().SetNextOutcome(AdOutcome::CloseEarly);
  AdNetwork::LoadBanner(engine::BannerSize::Smart, engine::BannerPosition::Top);
  // The opened event is queued here, and no frame passes before the reset, so it is still pending
  // when the state is dropped.
  ASSERT_TRUE(AdNetwork::ShowRewardedVideo());
  engine::Runtime::Get().Reset();
  EXPECT_FALSE(AdNetwork::IsInitialized());
  EXPECT_FALSE(AdNetwork::Control().IsShowing());
  EXPECT_TRUE(AdNetwork::Control().Available(AdKind::Interstitial));
  EXPECT_EQ(AdNetwork::Control().NextOutcome(), AdOutcome::Watch);
  EXPECT_FALSE(AdNetwork::Banner().loaded);
  EXPECT_FALSE(AdNetwork::rewardedVideoOpened.HasListeners());
  Frames(3);  // the queued opened event went with the reset: no call into a gone listener
  EXPECT_TRUE(events.empty());
}

TEST_F(AdNetworkTest, OfferwallAvailabilityAndShowFailure) {
  AdNetwork::Init("b41d07fa");
  // Initialisation announces the offerwall's state by itself, here as unavailable.
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"owAvailable:0"}));
  // The call returns nothing; a refusal is reported only through the failure event in the next
  // frame.
  AdNetwork::ShowOfferwall();
  Frames(1);
  EXPECT_EQ(events.back(), "owFailed:Offerwall is not available");
  AdNetwork::Control().SetOfferwallAvailable(true);
  Frames(1);
  EXPECT_EQ(events.back(), "owAvailable:1");
  EXPECT_TRUE(AdNetwork::IsOfferwallAvailable());
  events.clear();
  AdNetwork::ShowOfferwall();
  Frames(1);
  // With the offerwall available, showing it raises neither a failure nor another availability
  // event.
  EXPECT_TRUE(events.empty());
}

TEST_F(AdNetworkTest, InitRefusesAnEmptyOrSecondKeyAndValidatesTheKeyFormat) {
  AdNetwork::Init("");
  EXPECT_FALSE(AdNetwork::IsInitialized());
  // Initialisation accepts this badly formed key; only the integration check rejects it.
  AdNetwork::Init("B41D07FA");
  EXPECT_TRUE(AdNetwork::IsInitialized());
  EXPECT_FALSE(AdNetwork::ValidateIntegration()) << "upper-case key";
  AdNetwork::Init("b41d07fa");
  // The first accepted key stays until a reset, so the second call changed nothing.
  EXPECT_EQ(AdNetwork::AppKey(), "B41D07FA");
  engine::Runtime::Get().Reset();
  AdNetwork::Init("3f7c0b91");
  EXPECT_TRUE(AdNetwork::ValidateIntegration());
}

TEST_F(AdNetworkTest, BannerLoadDisplayHideDestroy) {
  Started();
  AdNetwork::DisplayBanner();
  EXPECT_FALSE(AdNetwork::Banner().visible) << "nothing loaded yet";
  AdNetwork::LoadBanner(engine::BannerSize::Smart, engine::BannerPosition::Top);
  AdNetwork::DisplayBanner();
  EXPECT_TRUE(AdNetwork::Banner().visible);
  EXPECT_EQ(AdNetwork::Banner().position, engine::BannerPosition::Top);
  AdNetwork::HideBanner();
  EXPECT_FALSE(AdNetwork::Banner().visible);
  // Hiding only takes the banner off the screen and keeps it loaded; destroying it below ends the
  // load as well.
  EXPECT_TRUE(AdNetwork::Banner().loaded);
  AdNetwork::DestroyBanner();
  EXPECT_FALSE(AdNetwork::Banner().loaded);
}

}  // namespace
