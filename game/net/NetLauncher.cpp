#include "game/net/NetLauncher.h"

#include "engine/core/Debug.h"
#include "engine/device/Device.h"
#include "game/net/AccountManager.h"
#include "game/net/LogManager.h"
#include "game/net/NetManager.h"

namespace DADav {

void NetLauncher::Awake() {
  TVSDK_PersistentSingleton<NetLauncher>::Awake();
  // Before any component starts: the ad manager reads the account code for its offerwall when
  // it starts, and its ad logs reach the telemetry log also offline (dropped there, visibly).
  if (IsInstance()) LogManager::InstallAdLogSink();
}

void NetLauncher::Start() {
  if (!IsInstance()) return;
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
