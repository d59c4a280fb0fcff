/*
 * Keeps one configuration record in memory in front of its stored JSON text. The getter fills the
 * record lazily, the setter replaces it and writes through, and Reset drops only the copy in
 * memory.
 */
#include "game/net/RemoteConfigManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/net/DictionaryUtils.h"
#include "game/net/NetReset.h"

namespace DADav {

const RemoteConfigData& RemoteConfigManager::Config() {
  NetReset::Hook();
  if (_remoteConfigData) return *_remoteConfigData;
  if (engine::PlayerPrefs::HasKey(REMOTE_CONFIG_KEY)) {
    const std::string text = engine::PlayerPrefs::GetString(REMOTE_CONFIG_KEY, "");
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    engine::Json json = engine::Json::parse(text, nullptr, false);
    if (!json.is_discarded() && json.is_object()) {
      // Decoding goes into a local, so a throw halfway leaves no partly filled record behind and
      // the default below takes over.
      RemoteConfigData data;
      try {
        DictionaryUtils::Decode(data, json);
        _remoteConfigData = data;
        return *_remoteConfigData;
      } catch (const DictionaryUtils::DecodeError&) {
      }
    }
    engine::Debug::LogWarning("Stored remote config cannot be read; using the default: " + text);
  }
  _remoteConfigData = RemoteConfigData{};
  Store(*_remoteConfigData);
  return *_remoteConfigData;
}

void RemoteConfigManager::Config(const RemoteConfigData& data) {
  NetReset::Hook();
  _remoteConfigData = data;
  Store(data);
}

void RemoteConfigManager::Reset() { _remoteConfigData.reset(); }

void RemoteConfigManager::Store(const RemoteConfigData& data) {
  engine::PlayerPrefs::SetString(REMOTE_CONFIG_KEY, DictionaryUtils::encode(data).dump());
}

}  // namespace DADav
