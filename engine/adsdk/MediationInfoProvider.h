#pragma once
// The stand-in of the platform's mediation-information provider: which ad networks have an
// advert ready, one string per advert kind. Format: entries joined by "$$$", each entry
//   <index>~~~<network name>~~~<state: 1 ready, 0 not>~~~<network configuration as JSON>
// The live answer lists the one stand-in network with the ad network's current readiness (an
// advert of that kind on screen counts as ready).
// Main thread only; a runtime reset restores the live answer and the provider's presence.
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/adsdk/AdNetworkTypes.h"

namespace engine {

class MediationInfoProvider {
 public:
  static constexpr const char* kNetworkName = "StandIn";

  // Throw std::runtime_error while the provider is absent (SetPresent(false)).
  static std::string GetAdsInformation();
  static std::string GetInterstitialInformation();

  // A platform without the provider: every call throws.
  static void SetPresent(bool present);
  // A fixed answer for one kind (tests, odd network set-ups); nullopt returns to the live one.
  static void SetInformation(AdKind kind, std::optional<std::string> text);
};

}  // namespace engine
