/*
 * Tests the gateway through which the game asks for adverts, together with the manager and
 * simulated network beneath it. Rewarded requests return whether an advert was accepted, and grant
 * only after the video was watched to its end. Interstitial requests must let the game go on
 * exactly once, whether or not an advert appears. Each test sets reachability, availability or the
 * outcome first, makes the request and then runs real time past the close.
 */
#include <gtest/gtest.h>

#include "engine/adsdk/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "game/ads/WatchAds.h"
#include "game/progress/LevelHandler.h"
#include "tests/unit/ads/AdsFixture.h"

namespace {

using engine::AdKind;
using engine::AdNetwork;
using engine::AdOutcome;
using engine::NetworkReachability;
using TarvoSDK::Advertising::IronSourceManager;

class WatchAdsTest : public AdsTest {
 protected:
  // The base set-up comes first, since the gateway is created in the environment it prepares. The
  // last read discards start-up attribution events, so tests see only their own.
  void SetUp() override {
    AdsTest::SetUp();
    ads = WatchAds::Instance();
    Frames(2);  // managers started, the network's first events passed
    Attribution();
  }
  std::function<void()> Count(int* n) {
    return [n] { ++*n; };
  }
  // Belongs to the runtime in use at set-up. The test that resets the runtime asks for Instance
  // again instead of using this pointer.
  WatchAds* ads = nullptr;
};

TEST_F(WatchAdsTest, WhereKeysAndReachability) {
  // These strings are written to the ad log as they stand, so their exact text is part of the
  // contract. STREQ compares the characters, not the pointers.
  EXPECT_STREQ(WatchAds::WHERE_ADD_TIME, "addTime");
  EXPECT_STREQ(WatchAds::WHERE_BONUS_X2, "doubleBrain");
  EXPECT_STREQ(WatchAds::WHERE_GIFT, "gift");
  EXPECT_STREQ(WatchAds::WHERE_BONUS_100, "add100Brain");
  EXPECT_STREQ(WatchAds::WHERE_INTERSTITIAL, "interstitialAds");
  struct Case {
    NetworkReachability state;
    bool reachable;
  };
  for (Case c : {Case{NetworkReachability::NotReachable, false},
                 Case{NetworkReachability::ReachableViaCarrierDataNetwork, true},
                 Case{NetworkReachability::ReachableViaLocalAreaNetwork, true}}) {
    engine::Application::internetReachability = c.state;
    EXPECT_EQ(WatchAds::IsNetReachable(), c.reachable) << static_cast<int>(c.state);
  }
}

TEST_F(WatchAdsTest, RewardedWatchedGrantsOnceAfterTheCloseWhileGameTimeIsStopped) {
  engine::Time::timeScale = 0.0f;  // the time-out pop-up stops game time
  int rewards = 0;
  EXPECT_TRUE(ads->WatchAdsFunction(Count(&rewards), WatchAds::WHERE_ADD_TIME));
  EXPECT_EQ(sink.calls.size(), 1u);
  // No level has been claimed, so the level logged is 0. Searching for the tail leaves the
  // mediation fields before it out of this check.
  EXPECT_NE(sink.calls[0].find("|addTime|0"), std::string::npos) << sink.calls[0];
  // The video closes at 2 s and the grant follows 0.3 s later. At 2.1 s nothing is granted yet,
  // and at 2.1 + 0.3 = 2.4 s it is.
  RunFor(2.1);
  EXPECT_EQ(rewards, 0);
  RunFor(0.3);
  EXPECT_EQ(rewards, 1);
  RunFor(5.0);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(sink.calls.back(), "UpdateLogAds Success");
  EXPECT_EQ(Attribution(), (std::vector<std::string>{"af_ad_opened_video af_type=VIDEO",
                                                     "af_ad_complete_video af_type=VIDEO"}));
}

TEST_F(WatchAdsTest, RewardedClosedEarlyGrantsNothing) {
  AdNetwork::Control().SetNextOutcome(AdOutcome::CloseEarly);
  int rewards = 0;
  EXPECT_TRUE(ads->WatchAdsFunction(Count(&rewards), WatchAds::WHERE_BONUS_X2));
  RunFor(3.0);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(sink.calls.back(), "UpdateLogAds Fail");
  EXPECT_EQ(Attribution(), (std::vector<std::string>{"af_ad_opened_video af_type=VIDEO"}));
}

TEST_F(WatchAdsTest, NoRewardedVideoDoesNothingAtAll) {
  AdNetwork::Control().SetAvailable(AdKind::RewardedVideo, false);
  int rewards = 0;
  // The gateway refuses quietly: false is the only sign, with no log line, no attribution event
  // and no interstitial as a substitute.
  EXPECT_FALSE(ads->WatchAdsFunction(Count(&rewards), WatchAds::WHERE_GIFT));
  EXPECT_FALSE(AdNetwork::Control().IsShowing());
  RunFor(3.0);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_TRUE(Attribution().empty());
  EXPECT_FALSE(AdNetwork::Control().IsShowing()) << "no interstitial in its place either";
}

TEST_F(WatchAdsTest, NoNetworkShowsTheFailConnectionWindowOnceAndRequestsNothing) {
  engine::Application::internetReachability = NetworkReachability::NotReachable;
  engine::GameObject* window = engine::GameObject::Create("WindowFailConnection");
  // Starts hidden, so that its active state shows whether the gateway opened it.
  window->SetActive(false);
  int rewards = 0;
  EXPECT_FALSE(ads->WatchAdsOrNotify(window, Count(&rewards), WatchAds::WHERE_GIFT));
  EXPECT_TRUE(window->activeSelf());
  // A repeated refusal must leave the window open, not toggle it.
  EXPECT_FALSE(ads->WatchAdsOrNotify(window, Count(&rewards), WatchAds::WHERE_GIFT));
  EXPECT_TRUE(window->activeSelf());
  // A null window is accepted: the request is refused in the same way, with nothing to show.
  EXPECT_FALSE(ads->WatchAdsOrNotify(nullptr, Count(&rewards), WatchAds::WHERE_GIFT));
  RunFor(3.0);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(AdNetwork::Control().IsShowing());
  EXPECT_TRUE(sink.calls.empty());

  engine::Application::internetReachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  // Hidden again, so the check below proves that a request with a network leaves the window alone.
  window->SetActive(false);
  EXPECT_TRUE(ads->WatchAdsOrNotify(window, Count(&rewards), WatchAds::WHERE_GIFT));
  EXPECT_FALSE(window->activeSelf());
  RunFor(2.5);
  EXPECT_EQ(rewards, 1);
}

TEST_F(WatchAdsTest, InterstitialCompletionAlwaysRunsExactlyOnce) {
  struct Case {
    const char* name;
    bool network;
    bool available;
    bool removed;
    bool atOnce;  // completion before any advert time passed
  };
  const Case cases[] = {
      {"shown", true, true, false, false},
      {"no network", false, true, false, true},
      {"none ready", true, false, false, true},
      {"switched off", true, true, true, true},
  };
  // The rows share one manager, so each sets all three conditions anew. The 3 s run also lets a 2
  // s advert close before the next row begins.
  for (const Case& c : cases) {
    engine::Application::internetReachability =
        c.network ? NetworkReachability::ReachableViaLocalAreaNetwork
                  : NetworkReachability::NotReachable;
    AdNetwork::Control().SetAvailable(AdKind::Interstitial, c.available);
    IronSourceManager::Instance()->SetRemoveInterstitialAds(c.removed);
    int done = 0;
    ads->WatchInterstitialOrGoOn(Count(&done), WatchAds::WHERE_INTERSTITIAL);
    // When no advert can be shown, the completion runs inside the call itself. The second check,
    // after 3 s, catches both a missing and a doubled completion.
    EXPECT_EQ(done, c.atOnce ? 1 : 0) << c.name;
    RunFor(3.0);
    EXPECT_EQ(done, 1) << c.name;
  }
  // The last row left interstitials switched off, so normal conditions are restored for the direct
  // calls.
  engine::Application::internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  AdNetwork::Control().SetAvailable(AdKind::Interstitial, true);
  IronSourceManager::Instance()->SetRemoveInterstitialAds(false);
  int direct = 0;
  ads->WatchInterstitialAds(nullptr, WatchAds::WHERE_INTERSTITIAL);  // an empty completion is fine
  RunFor(3.0);
  ads->WatchInterstitialAds(Count(&direct), WatchAds::WHERE_INTERSTITIAL);
  RunFor(3.0);
  EXPECT_EQ(direct, 1);
}

TEST_F(WatchAdsTest, EndButtonPressedTwiceDuringTheInterstitialEndsTheLevelOnce) {
  int ends = 0;
  ads->WatchInterstitialAds(Count(&ends), WatchAds::WHERE_INTERSTITIAL);
  Frames(30);
  // The advert from the first press is still open, so this press replaces the pending completion
  // instead of adding one, and the level ends once.
  ads->WatchInterstitialAds(Count(&ends), WatchAds::WHERE_INTERSTITIAL);
  RunFor(3.0);
  EXPECT_EQ(ends, 1);
}

TEST_F(WatchAdsTest, LevelAndWhereKeyReachTheAdLogUnchanged) {
  LevelHandler* levels = LevelHandler::Instance();
  levels->EnsureLoaded();
  // Guards the indexing in the loop below; a shorter list would be read out of bounds.
  ASSERT_GE(levels->levelArrData.size(), 7u);
  // Claims indices 0 to 4, so the level reported becomes 5.
  for (int k = 0; k < 5; ++k) levels->levelArrData[k].claimedState = 1;
  EXPECT_TRUE(ads->WatchAdsFunction(nullptr, WatchAds::WHERE_BONUS_100));
  // Lets the video close and write its update, which is entry 1 of the log. The interstitial's
  // line therefore lands at index 2.
  RunFor(2.5);
  ads->WatchInterstitialAds(nullptr, WatchAds::WHERE_INTERSTITIAL);
  ASSERT_EQ(sink.calls.size(), 3u);
  EXPECT_NE(sink.calls[0].find("|add100Brain|5"), std::string::npos) << sink.calls[0];
  EXPECT_NE(sink.calls[2].find("|interstitialAds|5"), std::string::npos) << sink.calls[2];
}

TEST_F(WatchAdsTest, LatestRewardedRequestBeforeTheCloseIsTheOneGranted) {
  int first = 0, second = 0;
  EXPECT_TRUE(ads->WatchAdsFunction(Count(&first), WatchAds::WHERE_GIFT));
  Frames(10);
  // The return value is dropped on purpose: this test fixes who receives the reward, not what a
  // replacing request returns.
  static_cast<void>(ads->WatchAdsFunction(Count(&second), WatchAds::WHERE_GIFT));
  RunFor(3.0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(WatchAdsTest, FreshStartReportsTheFirstLevel) {
  // Clears both the live objects and the stored preferences, so no earlier progress can supply a
  // level. No frame is stepped before the check either.
  engine::Runtime::Get().Reset();
  engine::PlayerPrefs::DeleteAll();
  // The request itself creates the gateway, the manager and the level handler.
  static_cast<void>(WatchAds::Instance()->WatchAdsFunction(nullptr, WatchAds::WHERE_GIFT));
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_NE(sink.calls[0].find("|gift|0"), std::string::npos) << sink.calls[0];
}

}  // namespace
