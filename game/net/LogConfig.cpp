/*
 * One chained assignment turns every switch back on, UpdateAccount included.
 */
#include "game/net/LogConfig.h"

namespace DADav {

void LogConfig::Reset() {
  LogAds = LogLevel = LogInApp = LogResource = LogTimeLoadGame = LogSessionMode = UpdateAccount =
      true;
}

}  // namespace DADav
