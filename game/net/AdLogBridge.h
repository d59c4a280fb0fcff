#pragma once
// The ad mediation manager's ad log sink, forwarding to the telemetry log.
#include <string>

#include "game/ads/IAdLogSink.h"

namespace DADav {

class AdLogBridge : public TarvoSDK::Advertising::IAdLogSink {
 public:
  void LogAds(TarvoSDK::Advertising::AdsType type, const std::string& adId,
              const std::string& adSource, const std::string& adName, const std::string& adWhere,
              int level) override;
  void UpdateLogAds(TarvoSDK::Advertising::AdsStatus status) override;
};

}  // namespace DADav
