#pragma once
// The server's acknowledgement of a load-time log; changes nothing.
#include <cstdint>
#include <string>

#include "game/net/CoreEvents.h"
#include "game/net/SCMessage.h"

namespace DADav {

class SCLoadGameLog : public SCMessageOf<SCLoadGameLog> {
 public:
  static constexpr const char* kTypeName = "SCLoadGameLog";

  std::string GetEvent() const override { return CoreEvents::SC_LOAD_GAME_LOG; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    SCMessage::Fields(self, visit);
  }
};

}  // namespace DADav
