#pragma once
// The remote configuration the server pushes, kept in the stored settings under
// REMOTE_CONFIG_KEY. Main thread only. The game reads no value of it yet.
#include <optional>

#include "game/net/RemoteConfigData.h"

namespace DADav {

class RemoteConfigManager {
 public:
  static constexpr const char* REMOTE_CONFIG_KEY = "tarvo_sc_remote_config";

  // The held record; on first use read from the stored setting, or, when that is missing or
  // cannot be read, a default record that is stored over it.
  static const RemoteConfigData& Config();
  // Holds `data` and stores it at once.
  static void Config(const RemoteConfigData& data);

  // Forgets the held record (a fresh run reads the stored one again).
  static void Reset();

 private:
  static void Store(const RemoteConfigData& data);
  static inline std::optional<RemoteConfigData> _remoteConfigData;
};

}  // namespace DADav
