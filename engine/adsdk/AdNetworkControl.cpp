/*
 * Holds what the simulated network offers and times the advert on screen. Begin fixes a show's
 * outcome and length, and Advance counts it down, unless CloseEarly or WatchToEnd ends it first.
 * Each ending clears the advert before calling AdNetwork::Finish, so one show finishes once.
 */
#include "engine/adsdk/AdNetworkControl.h"

#include <cassert>

#include "engine/adsdk/AdNetwork.h"

namespace engine {

void AdNetworkControl::SetAvailable(AdKind kind, bool available) {
  if (kind == AdKind::RewardedVideo)
    rewardedAvailable_ = available;
  else
    interstitialAvailable_ = available;
}

bool AdNetworkControl::Available(AdKind kind) const {
  return kind == AdKind::RewardedVideo ? rewardedAvailable_ : interstitialAvailable_;
}

void AdNetworkControl::SetOfferwallAvailable(bool available) {
  if (available == offerwallAvailable_) return;
  offerwallAvailable_ = available;
  // Before Init the value is only stored; Init reads it and queues the first event itself.
  if (AdNetwork::IsInitialized())
    AdNetwork::Queue([available] { AdNetwork::offerwallAvailabilityChanged.Raise(available); });
}

void AdNetworkControl::SetShowSeconds(float seconds) {
  assert(seconds > 0.0f && "SetShowSeconds needs a positive duration");
  // With asserts compiled out, a zero or negative value keeps the old duration. A new one applies
  // from the next Begin.
  if (seconds > 0.0f) showSeconds_ = seconds;
}

// Returns an empty string on success, otherwise the usage text with nothing changed.
std::string AdNetworkControl::ParseCommand(const std::vector<std::string>& args) {
  static constexpr const char* usage =
      "usage: ad rewarded|interstitial available|unavailable, or ad next watch|close-early";
  if (args.size() != 2) return usage;
  const std::string& what = args[0];
  const std::string& value = args[1];
  if (what == "rewarded" || what == "interstitial") {
    if (value != "available" && value != "unavailable") return usage;
    SetAvailable(what == "rewarded" ? AdKind::RewardedVideo : AdKind::Interstitial,
                 value == "available");
    return "";
  }
  if (what == "next") {
    if (value == "watch")
      SetNextOutcome(AdOutcome::Watch);
    else if (value == "close-early")
      SetNextOutcome(AdOutcome::CloseEarly);
    else
      return usage;
    return "";
  }
  return usage;
}

float AdNetworkControl::SecondsLeft() const { return showing_ ? secondsLeft_ : 0.0f; }

void AdNetworkControl::Begin(AdKind kind) {
  showing_ = kind;
  showingOutcome_ = nextOutcome_;
  // The chosen outcome serves one show; the following one is watched to the end unless set again.
  nextOutcome_ = AdOutcome::Watch;
  // An early close comes at half time: with showSeconds_ at 4, after 2 seconds.
  secondsLeft_ = showingOutcome_ == AdOutcome::CloseEarly ? showSeconds_ * 0.5f : showSeconds_;
}

void AdNetworkControl::Advance(float realSeconds) {
  if (!showing_) return;
  secondsLeft_ -= realSeconds;
  // A small tolerance: frame steps are floats that add up to a hair under the show time.
  if (secondsLeft_ <= 1e-4f) {
    AdKind kind = *showing_;
    showing_.reset();
    secondsLeft_ = 0.0f;
    AdNetwork::Finish(kind, showingOutcome_);
  }
}

void AdNetworkControl::CloseEarly() {
  if (!showing_) return;
  AdKind kind = *showing_;
  showing_.reset();
  secondsLeft_ = 0.0f;
  AdNetwork::Finish(kind, AdOutcome::CloseEarly);
}

// Overrides the outcome Begin fixed, so a show due to close early still earns its reward.
void AdNetworkControl::WatchToEnd() {
  if (!showing_) return;
  AdKind kind = *showing_;
  showing_.reset();
  secondsLeft_ = 0.0f;
  AdNetwork::Finish(kind, AdOutcome::Watch);
}

void AdNetworkControl::ResetToDefaults() { *this = AdNetworkControl{}; }

}  // namespace engine
