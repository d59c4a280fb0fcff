#pragma once
// The client's identity in the stored settings: device id, account code, push token, country.
// Reads are cached; writes cache and store at once. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

namespace DADav {

class AccountManager {
 public:
  static constexpr const char* KeyDeviceId = "tvsdk_key_device_id";
  static constexpr const char* KeyCode = "tvsdk_key_code";
  static constexpr const char* KeyFcmToken = "tvsdk_key_fcm_token";
  static constexpr const char* KeyCountry = "tvsdk_key_country";

  // The one account, created on first use.
  static AccountManager& Instance();
  // Drops the instance and its cache (the stored values stay).
  static void Destroy();

  // None until set or stored. Written by the connection (advertising id or "UnSupported").
  std::optional<std::string> DeviceId();
  void DeviceId(const std::string& value);
  std::optional<std::string> FcmToken();
  void FcmToken(const std::string& value);
  std::optional<std::string> Country();
  void Country(const std::string& value);
  // -1 while the server has assigned none. Written by the server's init-session answer.
  int32_t Code();
  void Code(int32_t value);

  // "ios" on an iPhone, "android" everywhere else.
  std::string Platform() const;

 private:
  static std::optional<std::string> Read(std::optional<std::string>& cache, const char* key);
  static void Write(std::optional<std::string>& cache, const char* key, const std::string& value);

  std::optional<std::string> _deviceId;
  std::optional<std::string> _fcmToken;
  std::optional<std::string> _country;
  int32_t _code = -1;
};

}  // namespace DADav
