#pragma once
// The one place through which the game's screens ask for an advert. Every request carries a
// where-key naming the screen and offer; it reaches the ad log unchanged, with the level the
// level handler offers next. Holds no state: pending completions live in the mediation
// manager, which runs them on the main thread.
//
// Calling order expected of callers: IsNetReachable() first. Without a network a rewarded
// caller shows its fail-connection window and an interstitial caller runs its completion at
// once; WatchAdsOrRefuse, WatchAdsOrNotify and WatchInterstitialOrGoOn do exactly that in one
// call.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "game/foundation/CustomPersistentSingleton.h"

class WatchAds : public CustomPersistentSingleton<WatchAds> {
 public:
  static constexpr const char* WHERE_ADD_TIME = "addTime";
  static constexpr const char* WHERE_BONUS_X2 = "doubleBrain";
  static constexpr const char* WHERE_GIFT = "gift";
  static constexpr const char* WHERE_BONUS_100 = "add100Brain";
  static constexpr const char* WHERE_INTERSTITIAL = "interstitialAds";

  // True unless the platform reports the internet not reachable (carrier data and local
  // network both count). Reads the state only; makes no request.
  [[nodiscard]] static bool IsNetReachable();

  // A rewarded video. Nothing at all happens when none is available (false: the caller tells
  // the player). onComplete (may be empty) runs only for a video watched to its reward, 0.3 s
  // of real time after it closes.
  [[nodiscard]] bool WatchAdsFunction(std::function<void()> onComplete, const std::string& where);
  // An interstitial. onComplete (may be empty) runs when it closes, or at once when none is
  // ready or interstitials are switched off: the flows behind it always go on.
  void WatchInterstitialAds(std::function<void()> onComplete, const std::string& where);

  // Why a rewarded request showed nothing.
  enum class Refusal { NoNetwork, NoAdvert };
  // Rewarded request with the no-network check: without a network, or with no video to show,
  // `refused` (may be empty) hears why and false is returned; otherwise the video is asked for
  // and true returned. False, with nothing heard, while the game quits.
  [[nodiscard]] static bool WatchAdsOrRefuse(std::function<void()> onComplete,
                                             const std::string& where,
                                             const std::function<void(Refusal)>& refused);
  // Rewarded request with the no-network check: without a network, makes failConnectionWindow
  // active if it is not already and returns false; otherwise requests and returns whether a
  // video was available.
  [[nodiscard]] static bool WatchAdsOrNotify(engine::GameObject* failConnectionWindow,
                                             std::function<void()> onComplete,
                                             const std::string& where);
  // Interstitial request with the no-network check: without a network (or while the game
  // quits) onComplete runs at once.
  static void WatchInterstitialOrGoOn(std::function<void()> onComplete, const std::string& where);

 private:
  // The level the level handler offers next, or 0 without one.
  static int LevelArgument();
};
