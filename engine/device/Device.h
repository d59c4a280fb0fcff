#pragma once
// The device and platform queries of the game, over a DeviceBackend. The default backend is
// NullDeviceBackend (fixed values); the desktop app installs LinuxDeviceBackend. Reachability,
// version and identifier are the Application settings, so the scenario driver switches the
// network with Application::internetReachability. Installing a backend also sets
// Application::systemLanguage from it. Main thread only.
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/device/DeviceBackend.h"

namespace engine {

class NullDeviceBackend;

class Device {
 public:
  // False (and no callback, ever) when the platform has no advertising id, as on the desktop.
  // Otherwise `callback` runs later on the main thread, at the start of a frame.
  static bool RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback);

  static NetworkReachability InternetReachability() { return Application::internetReachability; }
  static const std::string& Version() { return Application::version; }
  static const std::string& Identifier() { return Application::identifier; }
  static const std::string& SystemLanguage() { return Application::systemLanguage; }

  // Whole hours of the current UTC offset, the minutes dropped: +5:30 gives 5, -3:30 gives -3.
  static int TimeZoneOffsetHours();
  static int UtcOffsetMinutes();
  static int HoursOfOffset(int utcOffsetMinutes) { return utcOffsetMinutes / 60; }

  static std::string DeviceName();
  static std::string OperatingSystem();
  static std::string DeviceModel();
  static int ScreenWidth();
  static int ScreenHeight();
  static int SystemMemorySize();  // MB

  // nullptr: a fresh NullDeviceBackend.
  static void SetBackend(std::unique_ptr<DeviceBackend> backend);
  static DeviceBackend& Backend();
  // The current backend if it is the null one, else nullptr.
  static NullDeviceBackend* NullBackend();
};

}  // namespace engine
