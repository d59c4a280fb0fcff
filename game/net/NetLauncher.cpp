#include "game/net/NetLauncher.h"

#include "engine/core/Debug.h"
#include "engine/device/Device.h"
#include "game/net/AccountManager.h"
#include "game/net/LogManager.h"
#include "game/net/NetManager.h"

namespace DADav {

void NetLauncher::Start() {
  if (!IsInstance()) return;
  // Ad logs reach the telemetry log also offline: they are then dropped there, visibly.
  LogManager::InstallAdLogSink();
  if (offline) {
    engine::Debug::Log("Server link off (offline)");
    return;
  }
  engine::Debug::Log("Start Connect With: " + uri);
  NetManager::Instance().Start(uri);
  engine::Device::RequestAdvertisingIdentifierAsync(
      [](const std::string& advertisingId, bool, const std::string&) {
        if (!advertisingId.empty()) AccountManager::Instance().DeviceId(advertisingId);
      });
}

void NetLauncher::OnApplicationQuit() {
  // Leave politely: the server sees a client disconnect, not a dropped transport.
  if (IsInstance()) NetManager::Destroy();
}

}  // namespace DADav
