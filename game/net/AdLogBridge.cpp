/*
 * Passes both ad log calls on to LogManager with their arguments unchanged. It keeps no state, so
 * matching a status to its advert is left to LogManager.
 */
#include "game/net/AdLogBridge.h"

#include "game/net/LogManager.h"

namespace DADav {

void AdLogBridge::LogAds(TarvoSDK::Advertising::AdsType type, const std::string& adId,
                         const std::string& adSource, const std::string& adName,
                         const std::string& adWhere, int level) {
  LogManager::LogAds(type, adId, adSource, adName, adWhere, level);
}

void AdLogBridge::UpdateLogAds(TarvoSDK::Advertising::AdsStatus status) {
  LogManager::UpdateLogAds(status);
}

}  // namespace DADav
