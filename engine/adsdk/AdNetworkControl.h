#pragma once
// The driving side of the stand-in ad network: what is available, how the next shown advert
// ends, and the advert on screen, which an overlay draws and the player may close.
// Defaults: both kinds available, no offerwall, a shown advert lasts 2 seconds of real
// (unscaled) time and is then closed as watched to the end.
#include <optional>
#include <string>
#include <vector>

#include "engine/adsdk/AdNetworkTypes.h"

namespace engine {

class AdNetworkControl {
 public:
  static constexpr float kDefaultShowSeconds = 2.0f;

  void SetAvailable(AdKind kind, bool available);
  bool Available(AdKind kind) const;
  // Raises offerwallAvailabilityChanged when the value changes after Init.
  void SetOfferwallAvailable(bool available);
  bool OfferwallAvailable() const { return offerwallAvailable_; }

  // How the next advert shown (of either kind) ends; used once, then back to Watch. An advert
  // closed early closes after half its show time.
  void SetNextOutcome(AdOutcome outcome) { nextOutcome_ = outcome; }
  AdOutcome NextOutcome() const { return nextOutcome_; }
  // Real seconds a shown advert stays on screen; must be positive.
  void SetShowSeconds(float seconds);
  float ShowSeconds() const { return showSeconds_; }

  // The scenario driver's `ad` arguments:
  //   rewarded|interstitial available|unavailable
  //   next watch|close-early
  // Returns "" on success, else the error text (nothing changes then).
  std::string ParseCommand(const std::vector<std::string>& args);

  // The advert on screen, for an overlay.
  bool IsShowing() const { return showing_.has_value(); }
  std::optional<AdKind> ShowingKind() const { return showing_; }
  // Real seconds until the advert closes by itself; 0 when none is showing.
  float SecondsLeft() const;
  // The viewer closes the advert now: a rewarded video grants nothing.
  void CloseEarly();
  // The viewer stays to the end: closes it now as watched.
  void WatchToEnd();

 private:
  friend class AdNetwork;
  void Begin(AdKind kind);
  void Advance(float realSeconds);  // may end the advert through AdNetwork::Finish
  void ResetToDefaults();

  bool rewardedAvailable_ = true;
  bool interstitialAvailable_ = true;
  bool offerwallAvailable_ = false;
  AdOutcome nextOutcome_ = AdOutcome::Watch;
  float showSeconds_ = kDefaultShowSeconds;

  std::optional<AdKind> showing_;
  AdOutcome showingOutcome_ = AdOutcome::Watch;
  float secondsLeft_ = 0.0f;  // until the advert closes with showingOutcome_
};

}  // namespace engine
