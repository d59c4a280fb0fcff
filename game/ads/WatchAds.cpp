/*
 * Turns a screen's advert request into a call on the mediation manager, passing along the
 * where-key and a level number. The static entry points check the network first, then get the
 * instance and hand over to its member functions, which ask the manager. A rewarded request
 * answers with a bool and drops its completion when refused, while an interstitial request has no
 * return value and reports only through its completion.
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
  // Checked before onComplete is moved into the callback, so a refusal leaves nothing pending with
  // the manager.
  if (!manager || !manager->IsRewardedVideoAvailable()) return false;
  manager->ShowRewardedAds(
      [onComplete = std::move(onComplete)] {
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
  // Copied into both callbacks below, so closing and failing to show each hold their own copy of
  // onComplete.
  auto complete = [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  };
  manager->ShowInterstitialAd(
      complete,
      [complete](ShowAdsResult result) {
        // Success is left out on purpose: the first callback covers a shown advert, and completing
        // here too would run the flow twice.
        if (result == ShowAdsResult::AdsNotAvailable ||
            result == ShowAdsResult::RemovedInterstitial)
          complete();
      },
      where, level);
}

bool WatchAds::WatchAdsOrRefuse(std::function<void()> onComplete, const std::string& where,
                                const std::function<void(Refusal)>& refused) {
  // Returns false so that a refusal can be reported and returned in one statement. Holding refused
  // by reference is enough because this lambda is used only within this call.
  auto refuse = [&refused](Refusal why) {
    if (refused) refused(why);
    return false;
  };
  if (!IsNetReachable()) return refuse(Refusal::NoNetwork);
  WatchAds* ads = Instance();
  if (!ads) return false;  // the game is quitting
  if (ads->WatchAdsFunction(std::move(onComplete), where)) return true;
  return refuse(Refusal::NoAdvert);
}

bool WatchAds::WatchAdsOrNotify(engine::GameObject* failConnectionWindow,
                                std::function<void()> onComplete, const std::string& where) {
  // No advert is the caller's to tell.
  return WatchAdsOrRefuse(std::move(onComplete), where, [failConnectionWindow](Refusal why) {
    if (why != Refusal::NoNetwork) return;
    if (!failConnectionWindow)
      engine::Debug::LogWarning("WatchAds: no network and no fail-connection window to show");
    else if (!failConnectionWindow->activeSelf())
      failConnectionWindow->SetActive(true);
  });
}

void WatchAds::WatchInterstitialOrGoOn(std::function<void()> onComplete, const std::string& where) {
  // No network and no instance both end as null, so one branch serves both.
  WatchAds* ads = IsNetReachable() ? Instance() : nullptr;
  if (!ads) {
    if (onComplete) onComplete();
    return;
  }
  ads->WatchInterstitialAds(std::move(onComplete), where);
}
