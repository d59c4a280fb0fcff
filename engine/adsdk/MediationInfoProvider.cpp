/*
 * Answers which network has an advert ready, as one text entry per advert kind. Each query first
 * checks that the provider is present, then prefers a text fixed through SetInformation, and
 * otherwise builds an entry from the ad network's readiness at that moment. The presence flag and
 * the fixed texts share one state object, which a runtime reset puts back to its defaults.
 */
#include "engine/adsdk/MediationInfoProvider.h"

#include <functional>

#include "engine/adsdk/AdNetwork.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct ProviderState {
  bool present = true;
  std::optional<std::string> rewarded;
  std::optional<std::string> interstitial;
};

ProviderState& State() {
  static ProviderState state;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    Runtime::Get().onReset.Subscribe(std::function<void()>([] { State() = ProviderState{}; }));
  }
  return state;
}

// With ready true the result is 0~~~StandIn~~~1~~~ followed by the JSON object that holds the
// placement id.
std::string LiveEntry(bool ready, const char* placementId) {
  Json config = Json{{"placementId", placementId}};
  return std::string("0~~~") + MediationInfoProvider::kNetworkName + "~~~" + (ready ? "1" : "0") +
         "~~~" + config.dump();
}

// The network whose advert is on screen still counts as the ready one: a manager asks which
// network serves an advert right after showing it.
bool OnScreen(AdKind kind) { return AdNetwork::AdvertOnScreen() == kind; }

void ThrowIfAbsent() {
  if (!State().present)
    throw std::runtime_error("mediation information provider is not present on this platform");
}

}  // namespace

std::string MediationInfoProvider::GetAdsInformation() {
  ThrowIfAbsent();
  // The optional is tested, not its text, so a fixed empty string is returned as it is and does
  // not fall back to the live entry.
  if (State().rewarded) return *State().rewarded;
  return LiveEntry(AdNetwork::IsRewardedVideoAvailable() || OnScreen(AdKind::RewardedVideo),
                   "DefaultRewardedVideo");
}

std::string MediationInfoProvider::GetInterstitialInformation() {
  ThrowIfAbsent();
  if (State().interstitial) return *State().interstitial;
  return LiveEntry(AdNetwork::IsInterstitialReady() || OnScreen(AdKind::Interstitial),
                   "DefaultInterstitial");
}

void MediationInfoProvider::SetPresent(bool present) { State().present = present; }

void MediationInfoProvider::SetInformation(AdKind kind, std::optional<std::string> text) {
  if (kind == AdKind::RewardedVideo)
    State().rewarded = std::move(text);
  else
    State().interstitial = std::move(text);
}

}  // namespace engine
