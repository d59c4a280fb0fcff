#pragma once
// The server's acknowledgement of an ad log; changes nothing.
#include <cstdint>
#include <string>

#include "game/net/CoreEvents.h"
#include "game/net/SCMessage.h"

namespace DADav {

class SCAdLog : public SCMessageOf<SCAdLog> {
 public:
  static constexpr const char* kTypeName = "SCAdLog";
  std::string sessionId;
  std::string GetEvent() const override { return CoreEvents::SC_AD_LOG; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    SCMessage::Fields(self, visit);
    visit("sessionId", self.sessionId);
  }
};

}  // namespace DADav
