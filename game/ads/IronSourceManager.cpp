/*
 * Turns requests for rewarded videos, interstitials, the offerwall and the banner into calls on
 * the ad network, and turns the network's events back into completions, attribution events and log
 * updates. Requests first run the one-time start, which initialises the network and subscribes the
 * handlers. A request for a video or interstitial answers through its result callback during the
 * call, while its completion is stored and runs from the close handler. The opened and closed
 * handlers keep a shared flag telling whether an advert is showing, and a rewarded video also
 * needs its reward event before the close for the completion to run.
 */
#include "game/ads/IronSourceManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>

#include "engine/adsdk/AdNetwork.h"
#include "engine/adsdk/AttributionEvents.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/ads/MediationInfo.h"

namespace TarvoSDK::Advertising {
namespace {

using engine::AdNetwork;

std::string Tagged(const std::string& message) {
  return std::string(IronSourceManager::TAG) + " " + message;
}

// The cast in the lambda matters: std::tolower is undefined for negative values other than EOF,
// which a plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Keeps empty strings out of the ad log, as the sink expects "unknown" where nothing was reported.
std::string OrUnknown(const std::string& s) { return s.empty() ? "unknown" : s; }

// The network serving the advert just shown; none (logged) when the information is unreadable.
template <class Read>
std::optional<TarvoSDK::AdsInformation> ServingNetwork(Read read) {
  // Caught here because the advert has already been accepted by the network: an exception leaving
  // this point would skip the caller's result callback and the ad log. The log then carries
  // "unknown" instead.
  try {
    return read();
  } catch (const std::exception&) {
    engine::Debug::LogError(Tagged("Get Ads Information Failed"));
  }
  return std::nullopt;
}

}  // namespace

void IronSourceManager::SetAdLogSink(IAdLogSink* sink) { adLogSink_ = sink; }

// The source is called once per manager, during StartUp, so it has to be installed before the
// manager starts. One set later does not change offerwall parameters already sent.
void IronSourceManager::SetAccountCodeSource(std::function<int()> source) {
  accountCodeSource_ = std::move(source);
}

void IronSourceManager::Start() { StartUp(); }

void IronSourceManager::StartUp() {
  // When IsInstance() is false nothing is marked as started, so a later call tries again.
  if (started_ || !IsInstance()) return;
  // Set before the work below, so that a request arriving during the start returns at once instead
  // of starting the network twice.
  started_ = true;
  const bool ios = engine::Application::platform == engine::RuntimePlatform::IPhonePlayer;
  AdNetwork::Init(ios ? ironSourceKeyIos : ironSourceKeyAndroid);
  AdNetwork::ValidateIntegration();

  // With interstitials removed at start-up their events stay unsubscribed (until an
  // interstitial is shown after all, see ShowInterstitialAd).
  if (!IsRemovedInterstitialAds()) {
    AdNetwork::LoadInterstitial();
    SubscribeInterstitialEvents();
  }

  // The connections are kept as members so that OnDestroy can end them; the handlers are bound to
  // this object.
  otherEvents_ = {
      AdNetwork::rewardedVideoOpened.Connect(this, &IronSourceManager::OnRewardedVideoAdOpened),
      AdNetwork::rewardedVideoClosed.Connect(this, &IronSourceManager::OnRewardedVideoAdClosed),
      AdNetwork::rewardedVideoRewarded.Connect(this, &IronSourceManager::OnRewardedVideoAdRewarded),
      AdNetwork::offerwallShowFailed.Connect(this, &IronSourceManager::OnOfferwallShowFailed),
      AdNetwork::offerwallAvailabilityChanged.Connect(this,
                                                      &IronSourceManager::OnOfferwallAvailable),
  };

  int code = accountCodeSource_ ? accountCodeSource_() : -1;
  // With account code 42 and the default game id this gives code "42" and gameId "-1"; without a
  // source both values are "-1".
  _offerWallCustomParams = {{"code", std::to_string(code)}, {"gameId", gameId}};
  AdNetwork::SetOfferwallCustomParams(_offerWallCustomParams);
  AdNetwork::SetClientSideCallbacks(false);

  AdNetwork::LoadBanner(engine::BannerSize::Smart, engine::BannerPosition::Top);
  AdNetwork::DisplayBanner();
}

void IronSourceManager::SubscribeInterstitialEvents() {
  // Both connections are made and reset together, so the first one speaks for the pair. This lets
  // ShowInterstitialAd call here on every show.
  if (interstitialEvents_[0].Connected()) return;
  interstitialEvents_ = {
      AdNetwork::interstitialOpened.Connect(this, &IronSourceManager::OnInterstitialAdOpened),
      AdNetwork::interstitialClosed.Connect(this, &IronSourceManager::OnInterstitialAdClosed),
  };
}

void IronSourceManager::OnDestroy() {
  for (engine::Connection& c : interstitialEvents_) c.Reset();
  for (engine::Connection& c : otherEvents_) c.Reset();
}

void IronSourceManager::OnApplicationPause(bool paused) {
  if (IsInstance()) AdNetwork::OnApplicationPause(paused);
}

void IronSourceManager::ShowRewardedAds(Callback onRewardedComplete,
                                        const ResultCallback& showAdsResult,
                                        const std::string& where, int level,
                                        bool showRewardInstead) {
  StartUp();
  if (IsRewardedVideoAvailable()) {
    _onRewardedComplete = std::move(onRewardedComplete);
    // Clears the mark left by an earlier video; otherwise a video closed early would count as
    // watched to the end.
    _isFinishVideo = false;
    // Refused when another advert is on screen; like an advert already open, that gives no
    // result and no log, and the open advert's close uses the completion just stored.
    bool shown = AdNetwork::ShowRewardedVideo();
    if (_isShowingAds || !shown) return;
    auto network = ServingNetwork([] { return MediationInfo::GetAvailableAdsInformation(); });
    if (showAdsResult) showAdsResult(ShowAdsResult::Success);
    // The source field takes the network's Detail text here, whereas an interstitial passes the
    // network's name for both source and name.
    LogAds(AdsType::RewardedVideo, network ? OrUnknown(network->Id) : "unknown",
           network ? OrUnknown(network->Detail) : "unknown",
           network ? OrUnknown(network->Name) : "unknown", where, level);
    return;
  }
  if (showRewardInstead) {
    engine::Debug::Log(Tagged("Reward not available, show Interstitial instead"));
    // The reward completion becomes the interstitial's close completion, so it runs on that close
    // without any reward event.
    ShowInterstitialAd(std::move(onRewardedComplete), showAdsResult, where, level);
    return;
  }
  // The completion is dropped without being run or stored; the result callback is the caller's
  // only signal.
  if (showAdsResult) showAdsResult(ShowAdsResult::AdsNotAvailable);
}

void IronSourceManager::ShowInterstitialAd(Callback onInterstitialClosed,
                                           const ResultCallback& showAdsResult,
                                           const std::string& where, int level) {
  StartUp();
  if (IsRemovedInterstitialAds()) {
    // The completion does not run in this case, so a caller that must continue has to act on the
    // result.
    if (showAdsResult) showAdsResult(ShowAdsResult::RemovedInterstitial);
    return;
  }
  // The network shows one advert at a time.
  std::optional<engine::AdKind> onScreen = AdNetwork::AdvertOnScreen();
  if (onScreen == engine::AdKind::Interstitial) {
    // Like a request made while an advert is open: no result, no log, and the open
    // interstitial's close runs this latest completion (once, not one per request).
    _onInterstitialClosed = std::move(onInterstitialClosed);
    return;
  }
  if (onScreen == engine::AdKind::RewardedVideo) {
    // No interstitial would close for this request, so the caller goes on now as if none were
    // ready.
    engine::Debug::LogWarning(Tagged("Interstitial not shown while a rewarded video is open"));
    if (showAdsResult) showAdsResult(ShowAdsResult::AdsNotAvailable);
    return;
  }
  if (!IsInterstitialAdsAvailable()) {
    if (showAdsResult) showAdsResult(ShowAdsResult::AdsNotAvailable);
    // Asks for an interstitial for a later request; this one has already been answered as not
    // available.
    AdNetwork::LoadInterstitial();
    return;
  }
  // Interstitials switched back on after a start without them: the close must still reach us,
  // or the caller's completion would never run.
  SubscribeInterstitialEvents();
  if (!AdNetwork::ShowInterstitial()) {
    if (showAdsResult) showAdsResult(ShowAdsResult::AdsNotAvailable);
    return;
  }
  // Stored only after the network accepted the show, so a refused request leaves the earlier
  // completion in place.
  _onInterstitialClosed = std::move(onInterstitialClosed);
  if (_isShowingAds) return;
  auto network =
      ServingNetwork([] { return MediationInfo::GetAvailableInterstitialInformation(); });
  if (showAdsResult) showAdsResult(ShowAdsResult::Success);
  std::string name = network ? OrUnknown(network->Name) : "unknown";
  LogAds(AdsType::Interstitial, network ? OrUnknown(network->Id) : "unknown", name, name, where,
         level);
}

void IronSourceManager::ShowOfferWall(const ResultCallback& result) {
  StartUp();
  // The flag starts false and changes only through the network's availability event. The result
  // callback is used only for the unavailable case; a shown offerwall reports nothing through it.
  if (_offerWallAvailable) {
    AdNetwork::ShowOfferwall();
    return;
  }
  engine::Debug::Log(Tagged("Offerwall not available"));
  if (result) result(ShowAdsResult::OfferWallNotAvailable);
}

bool IronSourceManager::IsRewardedVideoAvailable() {
  StartUp();
  return AdNetwork::IsRewardedVideoAvailable();
}

bool IronSourceManager::IsInterstitialAdsAvailable() {
  StartUp();
  return AdNetwork::IsInterstitialReady();
}

bool IronSourceManager::IsRemovedInterstitialAds() const {
  // A missing key, or a stored value other than 1, means interstitials are allowed.
  return engine::PlayerPrefs::HasKey(KeyRemovedInterstitialAds) &&
         engine::PlayerPrefs::GetInt(KeyRemovedInterstitialAds, 0) == 1;
}

void IronSourceManager::SetRemoveInterstitialAds(bool flag) {
  // Read again at each interstitial request, so a change applies from the next one without a
  // restart.
  engine::PlayerPrefs::SetInt(KeyRemovedInterstitialAds, flag ? 1 : 0);
}

void IronSourceManager::ShowBanner() {
  StartUp();
  AdNetwork::DisplayBanner();
}

void IronSourceManager::HideBanner() {
  // The start displays the banner itself, so it must come before the hide; in the other order a
  // first call would leave the banner on screen.
  StartUp();
  AdNetwork::HideBanner();
}

void IronSourceManager::OnRewardedVideoAdOpened() {
  SendOpenEvent(AppsflyerVideoAdsTrackKey);
  _isShowingAds = true;
}

void IronSourceManager::OnRewardedVideoAdRewarded(const engine::AdPlacement&) {
  // Only a mark: the completion waits for the close event, which reads it.
  _isFinishVideo = true;
}

void IronSourceManager::OnRewardedVideoAdClosed() {
  _isShowingAds = false;
  // Without the reward event the session is logged as Fail, and neither the completion nor the
  // complete event is sent.
  if (!_isFinishVideo) {
    UpdateLogAds(AdsStatus::Fail);
    return;
  }
  if (StartRoutine(InvokeRewardedCompletionIE()) == 0) {
    // An inactive manager cannot run routines; the reward is not lost for that.
    Callback complete = _onRewardedComplete;
    if (complete) complete();
  }
  SendCompleteEvent(AppsflyerVideoAdsTrackKey);
  UpdateLogAds(AdsStatus::Success);
}

engine::Routine IronSourceManager::InvokeRewardedCompletionIE() {
  co_await engine::WaitRealSeconds{kRewardedCompletionDelay};
  // A copy: the completion may start another advert, which replaces the stored one.
  Callback complete = _onRewardedComplete;
  if (complete) complete();
}

void IronSourceManager::OnInterstitialAdOpened() {
  SendOpenEvent(AppsflyerFullscreenAdsTrackKey);
  _isShowingAds = true;
}

void IronSourceManager::OnInterstitialAdClosed() {
  // Cleared before the completion runs, because a completion that shows another advert would
  // otherwise find the flag still set and get no result or log.
  _isShowingAds = false;
  // Requests the next interstitial at once, so that a later request can find one ready.
  AdNetwork::LoadInterstitial();
  SendCompleteEvent(AppsflyerFullscreenAdsTrackKey);
  // A copy, since the completion may request another interstitial and so replace the stored
  // function while it is running.
  Callback complete = _onInterstitialClosed;
  if (complete) complete();
  UpdateLogAds(AdsStatus::Success);
}

void IronSourceManager::OnOfferwallShowFailed(const engine::AdError& error) {
  // The failure is only logged; the caller of ShowOfferWall gets no result for it.
  engine::Debug::LogError(Tagged(error.description));
}

void IronSourceManager::OnOfferwallAvailable(bool available) { _offerWallAvailable = available; }

void IronSourceManager::SendOpenEvent(const std::string& kind) {
  // The kind goes in lower case into the event name and in upper case into the value: "VIDEO"
  // gives af_ad_opened_video with af_type "VIDEO".
  engine::AttributionEvents::SendEvent("af_ad_opened_" + Lower(kind), {{"af_type", Upper(kind)}});
}

void IronSourceManager::SendCompleteEvent(const std::string& kind) {
  engine::AttributionEvents::SendEvent("af_ad_complete_" + Lower(kind), {{"af_type", Upper(kind)}});
}

void IronSourceManager::LogAds(AdsType type, const std::string& adId, const std::string& adSource,
                               const std::string& adName, const std::string& where, int level) {
  if (adLogSink_) adLogSink_->LogAds(type, adId, adSource, adName, where, level);
}

void IronSourceManager::UpdateLogAds(AdsStatus status) {
  if (adLogSink_) adLogSink_->UpdateLogAds(status);
}

}  // namespace TarvoSDK::Advertising
