/*
 * Holds the single account object and puts a cache in front of PlayerPrefs. The string getters
 * share Read and the setters share Write, while the account code follows the same path with -1 in
 * place of an empty optional.
 */
#include "game/net/AccountManager.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/net/NetReset.h"

namespace DADav {

namespace {
// A static inside a function is built on first use, so callers don't depend on the order in which
// globals are initialised.
std::unique_ptr<AccountManager>& Slot() {
  static std::unique_ptr<AccountManager> instance;
  return instance;
}
}  // namespace

AccountManager& AccountManager::Instance() {
  // Runs on every access, not only on creation, so Hook has to bear repeated calls.
  NetReset::Hook();
  if (!Slot()) Slot() = std::make_unique<AccountManager>();
  return *Slot();
}

// References taken from Instance() earlier dangle after this; the next Instance() builds a new
// object with an empty cache.
void AccountManager::Destroy() { Slot().reset(); }

std::optional<std::string> AccountManager::Read(std::optional<std::string>& cache,
                                                const char* key) {
  if (cache) return cache;
  // A missing key is not cached, so a value stored later is still found. HasKey keeps "never
  // stored" apart from a stored empty string.
  if (engine::PlayerPrefs::HasKey(key)) cache = engine::PlayerPrefs::GetString(key, "");
  return cache;
}

void AccountManager::Write(std::optional<std::string>& cache, const char* key,
                           const std::string& value) {
  cache = value;
  engine::PlayerPrefs::SetString(key, value);
}

std::optional<std::string> AccountManager::DeviceId() { return Read(_deviceId, KeyDeviceId); }
void AccountManager::DeviceId(const std::string& value) { Write(_deviceId, KeyDeviceId, value); }
std::optional<std::string> AccountManager::FcmToken() { return Read(_fcmToken, KeyFcmToken); }
void AccountManager::FcmToken(const std::string& value) { Write(_fcmToken, KeyFcmToken, value); }
std::optional<std::string> AccountManager::Country() { return Read(_country, KeyCountry); }
void AccountManager::Country(const std::string& value) { Write(_country, KeyCountry, value); }

int32_t AccountManager::Code() {
  // -1 means nothing is cached yet, so the store is asked again on each call until it holds
  // another value.
  if (_code != -1) return _code;
  if (engine::PlayerPrefs::HasKey(KeyCode)) _code = engine::PlayerPrefs::GetInt(KeyCode, -1);
  return _code;
}

void AccountManager::Code(int32_t value) {
  _code = value;
  engine::PlayerPrefs::SetInt(KeyCode, value);
}

std::string AccountManager::Platform() const {
  return engine::Application::platform == engine::RuntimePlatform::IPhonePlayer ? "ios" : "android";
}

}  // namespace DADav
