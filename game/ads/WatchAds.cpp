/*
 * Passes a screen's advert request to IronSourceManager together with the level and the
 * completion. The two network-checking methods hand over to WatchAdsFunction and
 * WatchInterstitialAds once a network is reported. A rewarded request that cannot be shown returns
 * false and drops its completion, whereas an interstitial request runs its completion even when no
 * advert can be shown.
 */
#include "game/ads/WatchAds.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/ads/IronSourceManager.h"
#include "game/progress/LevelHandler.h"

using TarvoSDK::Advertising::IronSourceManager;
using TarvoSDK::Advertising::ShowAdsResult;

bool WatchAds::IsNetReachable() {
  return engine::Application::internetReachability != engine::NetworkReachability::NotReachable;
}

int WatchAds::LevelArgument() {
  LevelHandler* levels = LevelHandler::Instance();
  if (!levels) return 0;
  levels->EnsureLoaded();  // a handler created by this very request has not started yet
  return static_cast<int>(levels->GetPlayingLevelID());
}

bool WatchAds::WatchAdsFunction(std::function<void()> onComplete, const std::string& where) {
  const int level = LevelArgument();
  IronSourceManager* manager = IronSourceManager::Instance();
  // This test comes before the completion is moved, so a false return means nothing was handed to
  // the manager.
  if (!manager || !manager->IsRewardedVideoAvailable()) return false;
  manager->ShowRewardedAds(
      [onComplete = std::move(onComplete)] {
        // Calling an empty std::function throws, hence the test before each call.
        if (onComplete) onComplete();
      },
      nullptr, where, level, true);
  return true;
}

void WatchAds::WatchInterstitialAds(std::function<void()> onComplete, const std::string& where) {
  const int level = LevelArgument();
  IronSourceManager* manager = IronSourceManager::Instance();
  if (!manager) {  // shutting down: nothing can be shown, the flow still goes on
    if (onComplete) onComplete();
    return;
  }
  // Named because both callbacks below need it; each holds its own copy.
  auto complete = [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  };
  manager->ShowInterstitialAd(
      complete,
      [complete](ShowAdsResult result) {
        // Only these two results run the completion from here. Other results, Success included,
        // leave it to the first callback, so that it does not run twice.
        if (result == ShowAdsResult::AdsNotAvailable ||
            result == ShowAdsResult::RemovedInterstitial)
          complete();
      },
      where, level);
}

bool WatchAds::WatchAdsOrNotify(engine::GameObject* failConnectionWindow,
                                std::function<void()> onComplete, const std::string& where) {
  if (!IsNetReachable()) {
    // A missing window only changes what is reported; the request is refused either way.
    if (!failConnectionWindow)
      engine::Debug::LogWarning("WatchAds: no network and no fail-connection window to show");
    else if (!failConnectionWindow->activeSelf())
      failConnectionWindow->SetActive(true);
    return false;
  }
  return WatchAdsFunction(std::move(onComplete), where);
}

void WatchAds::WatchInterstitialOrGoOn(std::function<void()> onComplete, const std::string& where) {
  if (!IsNetReachable()) {
    // Runs before this method returns, so callers must be ready for a completion inside their own
    // call.
    if (onComplete) onComplete();
    return;
  }
  WatchInterstitialAds(std::move(onComplete), where);
}
