/*
 * Builds the new configuration in a local record, with the mapKeyValue entries decoded over
 * remoteConfigData, and hands it to RemoteConfigManager only when decoding succeeds.
 */
#include "game/net/SCRemoteConfig.h"

#include "engine/core/Debug.h"
#include "game/net/RemoteConfigManager.h"

namespace DADav {

void SCRemoteConfig::OnData() {
  RemoteConfigData data = remoteConfigData ? *remoteConfigData : RemoteConfigData{};
  try {
    DictionaryUtils::Decode(data, mapKeyValue);
  } catch (const DictionaryUtils::DecodeError& e) {
    engine::Debug::LogWarning(std::string("SCRemoteConfig: malformed mapKeyValue, config kept: ") +
                              e.what());
    return;
  }
  RemoteConfigManager::Config(data);
}

}  // namespace DADav
