#pragma once
// Where the ad mediation manager writes its ad logs: the telemetry log implements this and is
// installed at boot with IronSourceManager::SetAdLogSink. Without one, ad logs are dropped.
#include <string>

#include "game/ads/AdsStatus.h"
#include "game/ads/AdsType.h"

namespace TarvoSDK::Advertising {

class IAdLogSink {
 public:
  virtual ~IAdLogSink() = default;
  // One advert shown: opens a new ad session. Strings arrive as given ("unknown" where the
  // mediation information had nothing); `adWhere` is the caller's where-key, unchanged.
  virtual void LogAds(AdsType type, const std::string& adId, const std::string& adSource,
                      const std::string& adName, const std::string& adWhere, int level) = 0;
  // The latest ad session's outcome, when its advert closes.
  virtual void UpdateLogAds(AdsStatus status) = 0;
};

}  // namespace TarvoSDK::Advertising
