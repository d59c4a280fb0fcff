#pragma once
// The desktop's facts, read from the OS: host name, distribution and kernel, the machine's
// product name, MemTotal of /proc/meminfo, the local time's UTC offset, the language of the
// locale (LC_ALL, LC_MESSAGES, LANG) and the window size from Screen. There is no advertising id
// on the desktop. Anything that cannot be read gets a neutral value ("Unknown", 0).
#include <string>

#include "engine/device/DeviceBackend.h"

namespace engine {

class LinuxDeviceBackend final : public DeviceBackend {
 public:
  bool RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) override;
  std::string DeviceName() const override;
  std::string OperatingSystem() const override;
  std::string DeviceModel() const override;
  int SystemMemorySize() const override;
  int UtcOffsetMinutes() const override;
  std::string SystemLanguage() const override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;

  // MemTotal of a /proc/meminfo text, in MB (0 when missing).
  static int ParseMemTotalMB(const std::string& meminfo);
  // "de_DE.UTF-8" -> "German"; "C", "POSIX" and empty -> "English"; unknown -> "Unknown".
  static std::string LanguageFromLocale(const std::string& locale);
};

}  // namespace engine
