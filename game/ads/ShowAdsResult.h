#pragma once
// What a show request reports to its caller.
#include <cstdint>

namespace TarvoSDK::Advertising {

enum class ShowAdsResult : int32_t {
  OfferWallNotAvailable = 0,
  AdsNotAvailable = 1,
  RemovedInterstitial = 2,
  Success = 3,
};

}  // namespace TarvoSDK::Advertising
