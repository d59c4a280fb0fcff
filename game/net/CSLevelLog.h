/*
 * Carries the outcome of a level run to the server, with the field list serving both encoding and
 * decoding.
 */
#pragma once
// The result of one level run.
#include <cstdint>
#include <string>

#include "game/net/CSMessage.h"
#include "game/net/CoreEvents.h"

namespace DADav {

class CSLevelLog : public CSMessageOf<CSLevelLog> {
 public:
  static constexpr const char* kTypeName = "CSLevelLog";
  int32_t level = 0;
  std::string difficulty;  // "easy", "normal", "hard"
  int32_t duration = 0;
  std::string status;  // "fail", "pass", "failafterpassed", "repass"
  std::string where;
  std::string GetEvent() const override { return CoreEvents::CS_LEVEL_LOG; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    // A new member has to be visited here as well; otherwise it is neither sent nor read back, and
    // nothing reports it.
    CSMessage::Fields(self, visit);
    visit("level", self.level);
    visit("difficulty", self.difficulty);
    visit("duration", self.duration);
    visit("status", self.status);
    visit("where", self.where);
  }
};

}  // namespace DADav
