#pragma once
// The advert kind of an ad log; the telemetry log sends the name.
#include <cstdint>

namespace TarvoSDK::Advertising {

enum class AdsType : int32_t { RewardedVideo = 0, Interstitial = 1 };

// "RewardedVideo", "Interstitial".
inline const char* AdsTypeName(AdsType type) {
  return type == AdsType::RewardedVideo ? "RewardedVideo" : "Interstitial";
}

}  // namespace TarvoSDK::Advertising
