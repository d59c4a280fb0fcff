#pragma once
// The init-session message: who this client is. Built by the connection on every connect;
// the values are taken when the message is built.
#include <cstdint>
#include <optional>
#include <string>

#include "game/net/CSMessage.h"
#include "game/net/CoreEvents.h"

namespace DADav {

class CSInitSession : public CSMessageOf<CSInitSession> {
 public:
  static constexpr const char* kTypeName = "CSInitSession";

  int32_t code = -1;                    // the account code, -1 before the server assigned one
  std::string gameId;                   // application identifier
  std::optional<std::string> deviceId;  // advertising id or "UnSupported"
  std::string platform;                 // "ios" or "android"
  std::string appVersion;
  std::string deviceName;
  std::string deviceOS;
  std::optional<std::string> fcmToken;  // absent unless stored
  std::string deviceModel;
  int32_t screenWidth = 0;       // pixels
  int32_t screenHeight = 0;      // pixels
  int32_t systemMemorySize = 0;  // MB

  // Fills every field from the account, the application and the device.
  CSInitSession();

  std::string GetEvent() const override { return CoreEvents::CS_INIT_SESSION; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    CSMessage::Fields(self, visit);
    visit("code", self.code);
    visit("gameId", self.gameId);
    visit("deviceId", self.deviceId);
    visit("platform", self.platform);
    visit("appVersion", self.appVersion);
    visit("deviceName", self.deviceName);
    visit("deviceOS", self.deviceOS);
    visit("fcmToken", self.fcmToken);
    visit("deviceModel", self.deviceModel);
    visit("screenWidth", self.screenWidth);
    visit("screenHeight", self.screenHeight);
    visit("systemMemorySize", self.systemMemorySize);
  }
};

}  // namespace DADav
