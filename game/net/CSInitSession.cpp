/*
 * Collects the account, application and device values once, in the constructor, so a later change
 * of the account shows only in a newly built message.
 */
#include "game/net/CSInitSession.h"

#include "engine/core/Application.h"
#include "engine/device/Device.h"
#include "game/net/AccountManager.h"

namespace DADav {

CSInitSession::CSInitSession() {
  AccountManager& account = AccountManager::Instance();
  code = account.Code();
  gameId = engine::Device::Identifier();
  // Stays empty while none is stored, unlike the code above, which is then -1.
  deviceId = account.DeviceId();
  platform = account.Platform();
  appVersion = engine::Device::Version();
  deviceName = engine::Device::DeviceName();
  deviceOS = engine::Device::OperatingSystem();
  fcmToken = account.FcmToken();
  deviceModel = engine::Device::DeviceModel();
  screenWidth = engine::Device::ScreenWidth();
  screenHeight = engine::Device::ScreenHeight();
  systemMemorySize = engine::Device::SystemMemorySize();
}

}  // namespace DADav
