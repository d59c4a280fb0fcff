#pragma once
// The telemetry log: one operation per kind of record. Each tests its switch (LogConfig); off,
// it warns and sends nothing; on, it builds the message (its clientTime is now) and sends it,
// not important. Whether the link is online is the connection's business. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "game/ads/AdsStatus.h"
#include "game/ads/AdsType.h"
#include "game/foundation/LevelDifficulty.h"
#include "game/foundation/PassLevelStatus.h"

namespace DADav {

class LogManager {
 public:
  using AdsType = TarvoSDK::Advertising::AdsType;
  using AdsStatus = TarvoSDK::Advertising::AdsStatus;

  static void LogLevel(int32_t level, LevelDifficulty difficulty, int32_t duration,
                       PassLevelStatus status, const std::string& where);
  static void LogInApp(const std::string& productId, const std::string& transactionId,
                       const std::string& purchaseToken, const std::string& currencyCode,
                       const std::string& price, const std::string& where, int32_t level);
  static void LogResource(const std::string& flowType, const std::string& itemType,
                          const std::string& itemId, const std::string& currency, int32_t amount,
                          int32_t level, int32_t valueBefore, int32_t valueAfter,
                          const std::map<std::string, std::string>& detail);
  // Opens a new ad session (a fresh random id) for the advert.
  static void LogAds(AdsType type, const std::string& adId, const std::string& adSource,
                     const std::string& adName, const std::string& adWhere, int32_t level);
  // The latest ad session's outcome (the all-zero id before any LogAds of the run).
  static void UpdateLogAds(AdsStatus status);
  static void LogTimeLoadGame(int64_t timeLoadGame, int32_t level);
  static void LogSessionMode(const std::string& mode, int64_t startTime, int64_t endTime,
                             int32_t duration, int32_t maxPassedLevel);

  // The current ad session id in its 36-character text form.
  static std::string AdsSessionId();
  // Makes the ad session ids of this run repeat for a seed (scripted runs); by default they
  // come from the system's entropy.
  static void SeedAdsSessionIds(uint64_t seed);
  // Makes the ad mediation manager write its ad logs here and read the account code for its
  // offerwall parameters. Call once at boot.
  static void InstallAdLogSink();

  // The ad session id back to all zero (a fresh run).
  static void Reset();

  // "easy", "normal", "hard"; "fail", "pass", "failafterpassed", "repass".
  static std::string DifficultyName(LevelDifficulty difficulty);
  static std::string StatusName(PassLevelStatus status);
  // The lower-case 8-4-4-4-12 hexadecimal form.
  static std::string GuidText(const std::array<uint8_t, 16>& guid);

 private:
  static inline std::array<uint8_t, 16> _adsSessionId{};
};

}  // namespace DADav
