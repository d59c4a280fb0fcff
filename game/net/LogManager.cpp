/*
 * Builds the telemetry messages and sends them, each behind its switch in LogConfig. A log method
 * asks SwitchOn first and returns without building anything when the switch is off; otherwise it
 * copies its arguments into a message, turning enums into fixed words, and calls Send. The ad
 * methods also share _adsSessionId: LogAds draws a new id and UpdateLogAds sends the current one,
 * so an update belongs to the latest logged ad and LogAds has to come first.
 */
#include "game/net/LogManager.h"

#include <cctype>
#include <random>

#include "engine/core/Debug.h"
#include "game/ads/IronSourceManager.h"
#include "game/net/AccountManager.h"
#include "game/net/AdLogBridge.h"
#include "game/net/CSAdLog.h"
#include "game/net/CSInAppLog.h"
#include "game/net/CSLevelLog.h"
#include "game/net/CSLoadGameLog.h"
#include "game/net/CSResourceLog.h"
#include "game/net/CSSessionModeLog.h"
#include "game/net/CSUpdateAdLog.h"
#include "game/net/LogConfig.h"
#include "game/net/NetReset.h"

namespace DADav {

namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 have where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// One generator serves all session ids, so reseeding it through SeedAdsSessionIds makes the ids
// that follow repeatable. Until then its seed joins two 32-bit random draws, one in each half.
std::mt19937_64& SessionIdGenerator() {
  static std::mt19937_64 generator{[] {
    std::random_device entropy;
    return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
  }()};
  return generator;
}

// A version-4 (random) identifier.
std::array<uint8_t, 16> NewGuid() {
  std::array<uint8_t, 16> guid{};
  auto& generator = SessionIdGenerator();
  for (int half = 0; half < 2; ++half) {
    uint64_t bits = generator();
    for (int i = 0; i < 8; ++i) guid[half * 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  // These two bytes carry the version and variant marks, so 122 of the 128 bits stay random. A
  // byte 6 of 0xAB becomes 0x4B, and a byte 8 of 0xFF becomes 0xBF.
  guid[6] = static_cast<uint8_t>((guid[6] & 0x0F) | 0x40);
  guid[8] = static_cast<uint8_t>((guid[8] & 0x3F) | 0x80);
  return guid;
}

// The hook runs before the switch is tested, so it is reached even by calls whose log is turned
// off. The warning is repeated on each suppressed call.
bool SwitchOn(bool on, const char* warning) {
  NetReset::Hook();
  if (!on) engine::Debug::LogWarning(warning);
  return on;
}

}  // namespace

std::string LogManager::DifficultyName(LevelDifficulty difficulty) {
  switch (difficulty) {
    case LevelDifficulty::Easy:
      return "easy";
    case LevelDifficulty::Normal:
      return "normal";
    case LevelDifficulty::Hard:
      return "hard";
  }
  // A value outside the enum is sent as its number, so 7 becomes "7" and the log is not lost.
  return std::to_string(static_cast<int32_t>(difficulty));
}

std::string LogManager::StatusName(PassLevelStatus status) {
  switch (status) {
    case PassLevelStatus::Fail:
      return "fail";
    case PassLevelStatus::Pass:
      return "pass";
    case PassLevelStatus::FailAfterPassed:
      return "failafterpassed";
    case PassLevelStatus::Repass:
      return "repass";
  }
  return std::to_string(static_cast<int32_t>(status));
}

// Hyphens go before bytes 4, 6, 8 and 10, giving groups of 8, 4, 4, 4 and 12 digits: 32 digits and
// 4 hyphens fill the 36 characters reserved. Bytes are printed in array order, with no swapping
// inside the groups.
std::string LogManager::GuidText(const std::array<uint8_t, 16>& guid) {
  static const char* kHex = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (size_t i = 0; i < guid.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[guid[i] >> 4]);
    text.push_back(kHex[guid[i] & 0x0F]);
  }
  return text;
}

void LogManager::LogLevel(int32_t level, LevelDifficulty difficulty, int32_t duration,
                          PassLevelStatus status, const std::string& where) {
  if (!SwitchOn(LogConfig::LogLevel, "Server Config Turn Off Log Level")) return;
  CSLevelLog log;
  log.level = level;
  log.difficulty = DifficultyName(difficulty);
  log.duration = duration;
  log.status = StatusName(status);
  log.where = where;
  log.Send(false);
}

void LogManager::LogInApp(const std::string& productId, const std::string& transactionId,
                          const std::string& purchaseToken, const std::string& currencyCode,
                          const std::string& price, const std::string& where, int32_t level) {
  if (!SwitchOn(LogConfig::LogInApp, "Server Config Turn Off Log In-App")) return;
  CSInAppLog log;
  log.productId = productId;
  log.transactionId = transactionId;
  log.purchaseToken = purchaseToken;
  log.currencyCode = currencyCode;
  log.price = price;
  log.where = where;
  log.level = level;
  log.Send(false);
}

void LogManager::LogResource(const std::string& flowType, const std::string& itemType,
                             const std::string& itemId, const std::string& currency, int32_t amount,
                             int32_t level, int32_t valueBefore, int32_t valueAfter,
                             const std::map<std::string, std::string>& detail) {
  if (!SwitchOn(LogConfig::LogResource, "Server Config Turn Off Log Resource")) return;
  CSResourceLog log;
  // These three are lowercased so that "Gold" and "gold" are logged as the same value; currency
  // and detail keep their case.
  log.flowType = Lower(flowType);
  log.itemType = Lower(itemType);
  log.itemId = Lower(itemId);
  log.currency = currency;
  log.amount = amount;
  log.level = level;
  log.valueBefore = valueBefore;
  log.valueAfter = valueAfter;
  log.detail = detail;
  log.Send(false);
}

void LogManager::LogAds(AdsType type, const std::string& adId, const std::string& adSource,
                        const std::string& adName, const std::string& adWhere, int32_t level) {
  if (!SwitchOn(LogConfig::LogAds, "Server Config Turn Off Log Ads")) return;
  // The id has to be replaced before AdsSessionId reads it below. With the switch off this line is
  // not reached, and the previous id stays.
  _adsSessionId = NewGuid();
  CSAdLog log;
  log.sessionId = AdsSessionId();
  log.type = TarvoSDK::Advertising::AdsTypeName(type);
  log.adId = adId;
  log.adSource = adSource;
  log.adName = adName;
  log.adWhere = adWhere;
  log.level = level;
  log.Send(false);
}

// Uses the same switch as LogAds. If ads A and B are logged in turn, a status arriving afterwards
// goes out under B's id, even if it concerns A.
void LogManager::UpdateLogAds(AdsStatus status) {
  if (!SwitchOn(LogConfig::LogAds, "Server Config Turn Off Log Ads")) return;
  CSUpdateAdLog log;
  log.sessionId = AdsSessionId();
  log.status = TarvoSDK::Advertising::AdsStatusName(status);
  log.Send(false);
}

void LogManager::LogTimeLoadGame(int64_t timeLoadGame, int32_t level) {
  if (!SwitchOn(LogConfig::LogTimeLoadGame, "Server Config Turn Off Log Time Load Game")) return;
  CSLoadGameLog log;
  log.timeLoadGame = timeLoadGame;
  log.level = level;
  log.Send(false);
}

void LogManager::LogSessionMode(const std::string& mode, int64_t startTime, int64_t endTime,
                                int32_t duration, int32_t maxPassedLevel) {
  if (!SwitchOn(LogConfig::LogSessionMode, "Server Config Turn Off Log Session Mode")) return;
  CSSessionModeLog log;
  log.mode = mode;
  log.startTime = startTime;
  log.endTime = endTime;
  // Taken from the caller as given, not worked out from the start and end times.
  log.duration = duration;
  log.maxPassedLevel = maxPassedLevel;
  log.Send(false);
}

std::string LogManager::AdsSessionId() { return GuidText(_adsSessionId); }

void LogManager::SeedAdsSessionIds(uint64_t seed) { SessionIdGenerator().seed(seed); }

void LogManager::InstallAdLogSink() {
  // Static because the ad manager is handed only its address, so the bridge has to outlive this
  // call. Installing again passes the same object.
  static AdLogBridge bridge;
  TarvoSDK::Advertising::IronSourceManager::SetAdLogSink(&bridge);
  // The account code is looked up each time the source is called, so a code that changes after
  // installation is still picked up.
  TarvoSDK::Advertising::IronSourceManager::SetAccountCodeSource(
      [] { return AccountManager::Instance().Code(); });
}

// Clears only the current id. The generator keeps its state, so a seeded sequence continues from
// where it was.
void LogManager::Reset() { _adsSessionId = {}; }

}  // namespace DADav
