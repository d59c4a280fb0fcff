/*
 * Drives the ad manager against the simulated ad network and checks what comes out: the result
 * given to the caller, the lines sent to the ad log sink and the attribution events. A test
 * usually starts the manager, steers the network through its control object, requests an advert
 * and then steps frames or seconds so that the network's queued events reach the manager. Results
 * arrive inside the request itself, while completions depend on the later close, so the checks sit
 * on both sides of the time steps. Requests that overlap an open advert, or come before the first
 * frame, are covered as well.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/adsdk/AdNetwork.h"
#include "engine/adsdk/MediationInfoProvider.h"
#include "game/ads/IronSourceManager.h"
#include "tests/unit/ads/AdsFixture.h"

namespace {

using engine::AdKind;
using engine::AdNetwork;
using engine::AdOutcome;
using TarvoSDK::Advertising::IronSourceManager;
using TarvoSDK::Advertising::ShowAdsResult;

// The fixed front part of a rewarded log line. Tests append the where key and the level, so a
// request for "doubleBrain" at level 3 ends in "doubleBrain|3".
const char* kRewardedLog =
    R"(LogAds RewardedVideo DefaultRewardedVideo|{"placementId":"DefaultRewardedVideo"}|StandIn|)";

class IronSourceManagerTest : public AdsTest {
 protected:
  // The manager, started and settled (the network's first events have arrived).
  IronSourceManager* Started() {
    IronSourceManager* m = IronSourceManager::Instance();
    Frames(2);
    // Reading the attribution events also empties them: successive reads in the rewarded test
    // return only what is new. Dropping the start-up events here keeps them out of each test's own
    // expectations.
    Attribution();
    return m;
  }
  // The callback holds a bare pointer, so the counter must outlive every frame in which the
  // completion may still run. The tests keep it as a local and step all frames in the same body.
  std::function<void()> Count(int* n) {
    return [n] { ++*n; };
  }
  // Appends instead of overwriting, so a test can tell "no report" (empty) from one report or
  // several.
  std::function<void(ShowAdsResult)> Record() {
    return [this](ShowAdsResult r) { results.push_back(r); };
  }
  // Accumulates over a whole test, so a test with a second phase clears it in between.
  std::vector<ShowAdsResult> results;
};

TEST_F(IronSourceManagerTest, StartUpInitialisesTheNetworkWithTheSettings) {
  // The source is installed before the manager starts, because start-up hands the value to the
  // network. The number 57 arrives there as the text "57".
  IronSourceManager::SetAccountCodeSource([] { return 57; });
  IronSourceManager* m = IronSourceManager::Instance();
  m->gameId = "g-7";  // a setting set on the component before it starts
  Frames(1);
  EXPECT_EQ(AdNetwork::AppKey(), "b41d07fa");
  // The network has no interstitial ready until one is loaded, so this shows that start-up already
  // asked for the load.
  EXPECT_TRUE(AdNetwork::IsInterstitialReady());
  EXPECT_EQ(AdNetwork::OfferwallCustomParams(),
            (std::map<std::string, std::string>{{"code", "57"}, {"gameId", "g-7"}}));
  EXPECT_FALSE(AdNetwork::ClientSideCallbacks());
  EXPECT_TRUE(AdNetwork::Banner().visible);
  EXPECT_EQ(AdNetwork::Banner().position, engine::BannerPosition::Top);
  EXPECT_EQ(AdNetwork::Banner().size, engine::BannerSize::Smart);
  m->HideBanner();
  EXPECT_FALSE(AdNetwork::Banner().visible);
  m->ShowBanner();
  EXPECT_TRUE(AdNetwork::Banner().visible);
}

TEST_F(IronSourceManagerTest, IosBuildsUseTheIosKeyAndTheDefaultsAreSettings) {
  engine::Application::platform = engine::RuntimePlatform::IPhonePlayer;
  IronSourceManager::Instance();
  Frames(1);
  EXPECT_EQ(AdNetwork::AppKey(), "3f7c0b91");

  // Drops the manager that started with the iOS key. Without the reset, Instance would return that
  // same object and the Android branch would not be reached.
  engine::Runtime::Get().Reset();
  engine::Application::platform = engine::RuntimePlatform::Android;
  // The default key is static and outlives this test, so it is saved here and put back once the
  // start-up frame has read it.
  std::string saved = IronSourceManager::defaultIronSourceKeyAndroid;
  IronSourceManager::defaultIronSourceKeyAndroid = "0123abcd";
  IronSourceManager::Instance();
  Frames(1);
  IronSourceManager::defaultIronSourceKeyAndroid = saved;
  EXPECT_EQ(AdNetwork::AppKey(), "0123abcd");
  EXPECT_EQ(IronSourceManager::Instance()->gameId, "-1");
}

TEST_F(IronSourceManagerTest, RewardedWatchedToTheEndCompletesOnceAfterADelayEvenWithTimeStopped) {
  IronSourceManager* m = Started();
  // Stops scaled game time. The completion below still arrives, which shows that its delay is
  // measured in real time.
  engine::Time::timeScale = 0.0f;
  int completed = 0;
  m->ShowRewardedAds(Count(&completed), Record(), "doubleBrain", 3, true);
  // Reported before any frame has passed: Success means that the advert was started, not that the
  // reward was earned.
  EXPECT_EQ(results, (std::vector<ShowAdsResult>{ShowAdsResult::Success}));
  EXPECT_EQ(sink.calls, (std::vector<std::string>{std::string(kRewardedLog) + "doubleBrain|3"}));

  Frames(1);
  EXPECT_EQ(Attribution(), (std::vector<std::string>{"af_ad_opened_video af_type=VIDEO"}));
  RunFor(2.0);  // the advert closes at its end
  EXPECT_FALSE(AdNetwork::Control().IsShowing());
  EXPECT_EQ(completed, 0) << "the completion waits 0.3 s of real time after the close";
  EXPECT_EQ(Attribution(), (std::vector<std::string>{"af_ad_complete_video af_type=VIDEO"}));
  EXPECT_EQ(sink.calls.back(), "UpdateLogAds Success");
  // The wait is 0.3 s. After 0.2 s the completion is still pending, and after 0.2 + 0.15 = 0.35 s
  // it has run.
  RunFor(0.2);
  EXPECT_EQ(completed, 0);
  RunFor(0.15);
  EXPECT_EQ(completed, 1);
  // The long extra run would expose a second completion. The sink ends with two calls, one when
  // the video was shown and one when it closed.
  RunFor(3.0);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(sink.calls.size(), 2u);
}

TEST_F(IronSourceManagerTest, RewardedClosedEarlyGrantsNothingAndLogsFail) {
  IronSourceManager* m = Started();
  // The network will close this video without raising its rewarded event, and the manager must
  // take the missing event as "not earned" when the close arrives.
  AdNetwork::Control().SetNextOutcome(AdOutcome::CloseEarly);
  int completed = 0;
  m->ShowRewardedAds(Count(&completed), nullptr, "gift", 0, true);
  // Long enough for the early close and the 0.3 s delay after it, so a completion wrongly
  // scheduled would show up.
  RunFor(3.0);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Attribution(), (std::vector<std::string>{"af_ad_opened_video af_type=VIDEO"}));
  EXPECT_EQ(sink.calls,
            (std::vector<std::string>{std::string(kRewardedLog) + "gift|0", "UpdateLogAds Fail"}));
}

TEST_F(IronSourceManagerTest, UnavailableRewardedReportsOrFallsBackToAnInterstitial) {
  IronSourceManager* m = Started();
  AdNetwork::Control().SetAvailable(AdKind::RewardedVideo, false);
  EXPECT_FALSE(m->IsRewardedVideoAvailable());
  int completed = 0;
  // The last argument decides whether an interstitial may stand in for a missing video. With false
  // the caller gets AdsNotAvailable and nothing is logged; with true the same request succeeds
  // below.
  m->ShowRewardedAds(Count(&completed), Record(), "gift", 0, false);
  EXPECT_EQ(results, (std::vector<ShowAdsResult>{ShowAdsResult::AdsNotAvailable}));
  EXPECT_TRUE(sink.calls.empty());

  results.clear();
  m->ShowRewardedAds(Count(&completed), Record(), "gift", 0, true);
  EXPECT_EQ(results, (std::vector<ShowAdsResult>{ShowAdsResult::Success}));
  EXPECT_EQ(AdNetwork::AdvertOnScreen(), AdKind::Interstitial);
  // An advert lasts 2 s, so this ends about 0.1 s after the close. The 0.3 s delay of a rewarded
  // video therefore does not apply to an interstitial standing in for one.
  RunFor(2.1);
  EXPECT_EQ(completed, 1) << "the rewarded completion runs when the interstitial closes";
}

TEST_F(IronSourceManagerTest, InterstitialCompletesAtCloseAndLoadsTheNext) {
  IronSourceManager* m = Started();
  engine::Time::timeScale = 0.0f;
  int closed = 0;
  m->ShowInterstitialAd(Count(&closed), Record(), "interstitialAds", 5);
  EXPECT_EQ(results, (std::vector<ShowAdsResult>{ShowAdsResult::Success}));
  EXPECT_EQ(sink.calls,
            (std::vector<std::string>{"LogAds Interstitial DefaultInterstitial|StandIn|StandIn|"
                                      "interstitialAds|5"}));
  // Showing uses up the loaded interstitial, so readiness stays false until the manager loads
  // another at the close.
  EXPECT_FALSE(AdNetwork::IsInterstitialReady());
  RunFor(2.0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Attribution(),
            (std::vector<std::string>{"af_ad_opened_fullscreen af_type=FULLSCREEN",
                                      "af_ad_complete_fullscreen af_type=FULLSCREEN"}));
  EXPECT_EQ(sink.calls.back(), "UpdateLogAds Success");
  EXPECT_TRUE(AdNetwork::IsInterstitialReady()) << "the next interstitial is loaded at close";
}

TEST_F(IronSourceManagerTest, NoInterstitialReadyReportsAndAsksForALoad) {
  IronSourceManager* m = Started();
  AdNetwork::Control().SetAvailable(AdKind::Interstitial, false);
  int closed = 0;
  m->ShowInterstitialAd(Count(&closed), Record(), "interstitialAds", 0);
  EXPECT_EQ(results, (std::vector<ShowAdsResult>{ShowAdsResult::AdsNotAvailable}));
  EXPECT_EQ(closed, 0) << "the manager leaves the completion to the caller";
  EXPECT_TRUE(sink.calls.empty());
}

TEST_F(IronSourceManagerTest, RemovedInterstitialsStoredBeforeStartUp) {
  // Must be stored before the manager starts, because start-up decides from it whether to load an
  // interstitial and subscribe to its events.
  engine::PlayerPrefs::SetInt(IronSourceManager::KeyRemovedInterstitialAds, 1);
  IronSourceManager* m = Started();
  EXPECT_TRUE(m->IsRemovedInterstitialAds());
  EXPECT_FALSE(AdNetwork::IsInterstitialReady()) << "no interstitial is loaded";
  EXPECT_FALSE(AdNetwork::interstitialClosed.HasListeners());
  m->ShowInterstitialAd([] {}, Record(), "interstitialAds", 0);
  EXPECT_EQ(results, (std::vector<ShowAdsResult>{ShowAdsResult::RemovedInterstitial}));

  m->SetRemoveInterstitialAds(false);
  // The fallback of -1 separates a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(IronSourceManager::KeyRemovedInterstitialAds, -1), 0);
  EXPECT_FALSE(m->IsRemovedInterstitialAds());
  m->SetRemoveInterstitialAds(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(IronSourceManager::KeyRemovedInterstitialAds, -1), 1);
}

TEST_F(IronSourceManagerTest, InterstitialSwitchedBackOnAfterAStartWithoutThemStillCompletes) {
  engine::PlayerPrefs::SetInt(IronSourceManager::KeyRemovedInterstitialAds, 1);
  IronSourceManager* m = Started();
  m->SetRemoveInterstitialAds(false);
  int closed = 0;
  // Nothing was loaded at start-up, so this request gets AdsNotAvailable, but it triggers the load
  // that lets the next one succeed.
  m->ShowInterstitialAd(Count(&closed), Record(), "interstitialAds", 0);  // loads one
  m->ShowInterstitialAd(Count(&closed), Record(), "interstitialAds", 0);
  EXPECT_EQ(results,
            (std::vector<ShowAdsResult>{ShowAdsResult::AdsNotAvailable, ShowAdsResult::Success}));
  RunFor(2.1);
  // Start-up had left the close event without a listener, so this also proves that the manager
  // subscribed later. The count is 1 because the refused request never runs its completion.
  EXPECT_EQ(closed, 1);
}

TEST_F(IronSourceManagerTest, SecondRequestWhileOpenReplacesTheCompletionWithoutResultOrLog) {
  IronSourceManager* m = Started();
  int first = 0, second = 0;
  m->ShowRewardedAds(Count(&first), nullptr, "gift", 0, true);
  Frames(1);  // opened
  // With a video already open, the new request only swaps the completion: it reports no result and
  // writes no log line. At the close, "addTime" is granted and "gift" gets nothing.
  m->ShowRewardedAds(Count(&second), Record(), "addTime", 0, true);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(sink.calls.size(), 1u);
  RunFor(2.5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  int a = 0, b = 0;
  results.clear();
  // The interstitial loaded at start-up is still unused, since the rewarded video did not consume
  // it.
  m->ShowInterstitialAd(Count(&a), Record(), "interstitialAds", 0);
  m->ShowInterstitialAd(Count(&b), Record(), "interstitialAds", 0);  // same frame, before opened
  // The single Success belongs to the first call. The second was already treated as a replacement,
  // so the manager counts an advert as showing from the request on, not from the opened event.
  EXPECT_EQ(results, (std::vector<ShowAdsResult>{ShowAdsResult::Success}));
  RunFor(2.1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST_F(IronSourceManagerTest, InterstitialAskedWhileARewardedVideoIsOpenLetsTheCallerGoOn) {
  IronSourceManager* m = Started();
  int rewarded = 0, closed = 0;
  m->ShowRewardedAds(Count(&rewarded), nullptr, "addTime", 0, true);
  Frames(10);
  // Unlike a repeated request of the same kind, this one must not replace the pending completion.
  // It is refused with AdsNotAvailable, and the video's own completion still runs.
  m->ShowInterstitialAd(Count(&closed), Record(), "interstitialAds", 0);
  EXPECT_EQ(results, (std::vector<ShowAdsResult>{ShowAdsResult::AdsNotAvailable}));
  RunFor(3.0);
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(closed, 0) << "the caller ran its completion itself on AdsNotAvailable";
}

TEST_F(IronSourceManagerTest, UnreadableMediationInformationLogsUnknown) {
  IronSourceManager* m = Started();
  // Without the provider the three mediation fields are logged as "unknown", while the adverts are
  // shown as usual.
  engine::MediationInfoProvider::SetPresent(false);
  m->ShowRewardedAds([] {}, nullptr, "add100Brain", 2, true);
  RunFor(2.5);
  m->ShowInterstitialAd([] {}, nullptr, "interstitialAds", 2);
  // There is no closing update for the interstitial, because no time passes after it was
  // requested.
  EXPECT_EQ(sink.calls, (std::vector<std::string>{
                            "LogAds RewardedVideo unknown|unknown|unknown|add100Brain|2",
                            "UpdateLogAds Success",
                            "LogAds Interstitial unknown|unknown|unknown|interstitialAds|2"}));
}

TEST_F(IronSourceManagerTest, RequestInTheFrameThatCreatedTheManagerIsServed) {
  int completed = 0;
  // No frame runs between creation and request. The network shows nothing before its
  // initialisation, so the manager must not rely on a frame having passed to set it up.
  IronSourceManager::Instance()->ShowRewardedAds(Count(&completed), nullptr, "gift", 0, true);
  RunFor(2.5);
  EXPECT_EQ(completed, 1);
}

TEST_F(IronSourceManagerTest, OfferwallFollowsTheNetworksAvailability) {
  IronSourceManager* m = Started();
  m->ShowOfferWall(Record());
  EXPECT_EQ(results, (std::vector<ShowAdsResult>{ShowAdsResult::OfferWallNotAvailable}));
  AdNetwork::Control().SetOfferwallAvailable(true);
  // The availability change travels as a network event, so the manager knows of it only after a
  // frame.
  Frames(1);
  results.clear();
  m->ShowOfferWall(Record());
  // An offerwall that opens reports no result; the callback is used for the refusal only.
  EXPECT_TRUE(results.empty());
  AdNetwork::Control().SetOfferwallAvailable(false);
  Frames(1);
  // Called on the network directly, because the manager would refuse first and the failure event
  // would never be raised.
  AdNetwork::ShowOfferwall();  // the network's own failure report is logged
  Frames(1);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "[IRON_SOURCE] Offerwall is not available");
}

TEST_F(IronSourceManagerTest, ApplicationPauseIsForwarded) {
  Started();
  engine::Runtime::Get().SendApplicationPause(true);
  EXPECT_TRUE(AdNetwork::IsPaused());
  engine::Runtime::Get().SendApplicationPause(false);
  EXPECT_FALSE(AdNetwork::IsPaused());
}

TEST_F(IronSourceManagerTest, ASecondManagerGoesAndLeavesTheFirstSubscribed) {
  IronSourceManager* first = Started();
  // Adding the component directly bypasses Instance, which would only return the existing manager.
  engine::GameObject::Create("copy")->AddComponent<IronSourceManager>();
  Frames(1);
  EXPECT_EQ(IronSourceManager::Instance(), first);
  // A count of 1 rules out both mistakes: the copy leaving its own subscription behind, and the
  // copy removing the first manager's subscription as it goes.
  EXPECT_EQ(AdNetwork::rewardedVideoClosed.ListenerCount(), 1);
  int completed = 0;
  first->ShowRewardedAds(Count(&completed), nullptr, "gift", 0, true);
  RunFor(2.5);
  EXPECT_EQ(completed, 1);
}

}  // namespace
