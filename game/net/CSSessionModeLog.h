/*
 * Reports a session in a mode with its start, end and duration. The duration is a field of its own
 * and is not derived from the two times, so the sender must set all three.
 */
#pragma once
// One play session in a mode.
#include <cstdint>
#include <string>

#include "game/net/CSMessage.h"
#include "game/net/CoreEvents.h"

namespace DADav {

class CSSessionModeLog : public CSMessageOf<CSSessionModeLog> {
 public:
  static constexpr const char* kTypeName = "CSSessionModeLog";
  std::string mode;
  // The two times are 64-bit, while the duration is only 32-bit.
  int64_t startTime = 0;
  int64_t endTime = 0;
  int32_t duration = 0;
  int32_t maxPassedLevel = 0;
  std::string GetEvent() const override { return CoreEvents::CS_SESSION_MODE_LOG; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    CSMessage::Fields(self, visit);
    visit("mode", self.mode);
    visit("startTime", self.startTime);
    visit("endTime", self.endTime);
    visit("duration", self.duration);
    visit("maxPassedLevel", self.maxPassedLevel);
  }
};

}  // namespace DADav
