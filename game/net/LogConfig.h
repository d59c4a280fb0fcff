#pragma once
// The telemetry log switches. All on at every launch; only the server's client-config message
// changes them, and they are not stored.
namespace DADav {

class LogConfig {
 public:
  static inline bool LogAds = true;
  static inline bool LogLevel = true;
  static inline bool LogInApp = true;
  static inline bool LogResource = true;
  static inline bool LogTimeLoadGame = true;
  static inline bool LogSessionMode = true;
  static inline bool UpdateAccount = true;  // no reader in the game

  // Every switch on again.
  static void Reset();
};

}  // namespace DADav
