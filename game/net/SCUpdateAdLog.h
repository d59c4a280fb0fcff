#pragma once
// The server's acknowledgement of an ad log update; changes nothing.
#include <cstdint>
#include <string>

#include "game/net/CoreEvents.h"
#include "game/net/SCMessage.h"

namespace DADav {

class SCUpdateAdLog : public SCMessageOf<SCUpdateAdLog> {
 public:
  static constexpr const char* kTypeName = "SCUpdateAdLog";

  std::string GetEvent() const override { return CoreEvents::SC_UPDATE_AD_LOG; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    SCMessage::Fields(self, visit);
  }
};

}  // namespace DADav
