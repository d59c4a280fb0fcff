#include "game/net/SCClientConfig.h"

#include "game/net/LogConfig.h"
#include "game/net/NetReset.h"

namespace DADav {

void SCClientConfig::OnData() {
  NetReset::Hook();  // the switches this sets last only for the run
  // Every switch is copied: one the message leaves out is off.
  auto copy = [](const std::optional<bool>& from, bool& to) { to = from.value_or(false); };
  copy(logAd, LogConfig::LogAds);
  copy(logLevel, LogConfig::LogLevel);
  copy(logInapp, LogConfig::LogInApp);
  copy(logResource, LogConfig::LogResource);
  copy(logTimeLoadGame, LogConfig::LogTimeLoadGame);
  copy(logSessionMode, LogConfig::LogSessionMode);
  copy(updateAccount, LogConfig::UpdateAccount);
}

}  // namespace DADav
