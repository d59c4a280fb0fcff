#pragma once
// Where Device gets the facts about the machine: NullDeviceBackend (fixed values, tests and
// headless runs) or LinuxDeviceBackend (the desktop).
#include <functional>
#include <string>

namespace engine {

// (advertising id, tracking enabled, error text: empty on success). Runs on the main thread.
using AdvertisingIdCallback = std::function<void(const std::string& advertisingId,
                                                 bool trackingEnabled, const std::string& error)>;

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  // False when the platform has no advertising id: the callback is then never called.
  // Otherwise the callback runs later on the main thread (never inside this call).
  virtual bool RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) = 0;
  virtual std::string DeviceName() const = 0;
  virtual std::string OperatingSystem() const = 0;
  virtual std::string DeviceModel() const = 0;
  virtual int SystemMemorySize() const = 0;  // MB
  virtual int UtcOffsetMinutes() const = 0;  // of the current local time; east positive
  // The language's English name ("English", "German", ...), "Unknown" when not recognised.
  virtual std::string SystemLanguage() const = 0;
  virtual int ScreenWidth() const = 0;  // pixels
  virtual int ScreenHeight() const = 0;
};

}  // namespace engine
