#pragma once
// The server's acknowledgement of a session-mode log; changes nothing.
#include <cstdint>
#include <string>

#include "game/net/CoreEvents.h"
#include "game/net/SCMessage.h"

namespace DADav {

class SCSessionModeLog : public SCMessageOf<SCSessionModeLog> {
 public:
  static constexpr const char* kTypeName = "SCSessionModeLog";

  std::string GetEvent() const override { return CoreEvents::SC_SESSION_MODE_LOG; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    SCMessage::Fields(self, visit);
  }
};

}  // namespace DADav
