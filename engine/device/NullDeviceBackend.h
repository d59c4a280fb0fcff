#pragma once
// A device with fixed, known values, so that tests and headless runs are deterministic. The
// fields may be changed by a test or the scenario driver. By default it has no advertising id,
// like the desktop; SetAdvertisingId makes the request succeed (callback at the next frame).
#include <string>

#include "engine/device/DeviceBackend.h"

namespace engine {

class NullDeviceBackend final : public DeviceBackend {
 public:
  std::string deviceName = "Horde Headless";
  std::string operatingSystem = "Linux (headless)";
  std::string deviceModel = "Virtual Device";
  int systemMemorySize = 4096;  // MB
  int utcOffsetMinutes = 0;
  std::string systemLanguage = "English";
  int screenWidth = 1080;
  int screenHeight = 1920;

  // Empty id: unsupported again.
  void SetAdvertisingId(std::string id, bool trackingEnabled = true);
  int advertisingIdRequests() const { return requests_; }

  bool RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) override;
  std::string DeviceName() const override { return deviceName; }
  std::string OperatingSystem() const override { return operatingSystem; }
  std::string DeviceModel() const override { return deviceModel; }
  int SystemMemorySize() const override { return systemMemorySize; }
  int UtcOffsetMinutes() const override { return utcOffsetMinutes; }
  std::string SystemLanguage() const override { return systemLanguage; }
  int ScreenWidth() const override { return screenWidth; }
  int ScreenHeight() const override { return screenHeight; }

 private:
  std::string advertisingId_;
  bool trackingEnabled_ = true;
  int requests_ = 0;
};

}  // namespace engine
