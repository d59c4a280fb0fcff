#pragma once
// Which ad networks have an advert ready, read from the platform's mediation-information
// provider and parsed into AdsInformation records. Everything here logs and swallows its
// failures: a reader that cannot read returns none.
//
// Provider string: entries separated by "$$$", each with parts separated by "~~~" (empty
// entries and parts dropped): [0] an index (unused), [1] network name, [2] state (1 = ready),
// [3] the network's configuration JSON, from which the advert unit id is taken.
#include <optional>
#include <string>
#include <vector>

#include "game/ads/AdsInformation.h"

namespace TarvoSDK {

class MediationInfo {
 public:
  // The configuration JSON of one network; field names are the JSON keys. A field missing
  // from the JSON (or of a type that does not fit) is none.
  struct IS_instancesConfig {
    std::string demandGroupName;
    std::optional<std::vector<std::string>> instances;  // unit ids; non-text entries read ""
  };
  struct IS_instancesMap {
    std::optional<std::vector<IS_instancesConfig>> rewardedVideo;
    std::optional<std::vector<IS_instancesConfig>> interstitial;
  };
  struct IS_controllerConfig {
    std::optional<IS_instancesMap> instancesMap;
  };
  struct AdsInfoJsonObject {
    // Tried in this order for the unit id.
    std::optional<std::string> placementId;
    std::optional<std::string> PlacementId;
    std::optional<std::string> adUnitId;
    std::optional<std::string> zoneId;
    std::optional<std::string> unitId;
    std::optional<IS_controllerConfig> controllerConfig;

    // Throws std::exception on unreadable JSON or a root that is not an object.
    static AdsInfoJsonObject Parse(const std::string& json);
  };

  // The provider's raw answers; none (and an error log) when the provider fails or is absent.
  static std::optional<std::string> GetAdsInformationString();
  static std::optional<std::string> GetInterstitialInformationString();

  // The records in entry order; none when the provider gave none or an empty string.
  static std::optional<std::vector<AdsInformation>> GetAdsInformation();
  static std::optional<std::vector<AdsInformation>> GetInterstitialInformation();

  // The first record whose Available holds; none when there is none.
  static std::optional<AdsInformation> GetAvailableAdsInformation();
  static std::optional<AdsInformation> GetAvailableInterstitialInformation();

  // The parsing of the two readers above, on a given string. `interstitial` picks the
  // demand-group list of the id fallback and the log prefix.
  static std::optional<std::vector<AdsInformation>> Parse(const std::optional<std::string>& text,
                                                          bool interstitial);
};

}  // namespace TarvoSDK
