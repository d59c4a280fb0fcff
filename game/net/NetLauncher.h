#pragma once
// Starts the server link when the game starts: a persistent component that lives for the
// whole run. The app sets the class-wide settings at boot, before the launcher exists.
#include <string>

#include "game/ads/TVSDK_PersistentSingleton.h"

namespace DADav {

class NetLauncher : public TarvoSDK::Singleton::TVSDK_PersistentSingleton<NetLauncher> {
 public:
  static constexpr const char* kDefaultUri = "http://127.0.0.1:12244/publish/";
  // The telemetry server's base URL (`--server URL`); new launchers take it as their `uri`.
  static inline std::string defaultUri = kDefaultUri;
  // `--offline`: the launcher opens no link (messages are then dropped or queued as offline).
  static inline bool offline = false;

  // The telemetry server's base URL: HTTP, port 12244, Socket.IO path "/publish/".
  std::string uri = defaultUri;

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;
};

}  // namespace DADav
