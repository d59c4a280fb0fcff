#pragma once
// The server's init-session answer: the account code; the session starts.
#include <cstdint>
#include <string>

#include "game/net/CoreEvents.h"
#include "game/net/SCMessage.h"

namespace DADav {

class SCInitSession : public SCMessageOf<SCInitSession> {
 public:
  static constexpr const char* kTypeName = "SCInitSession";
  // -1 (the default) when the answer carries no code: the stored code is then kept.
  int32_t code = -1;
  std::string GetEvent() const override { return CoreEvents::SC_INIT_SESSION; }
  void OnData() override;

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    SCMessage::Fields(self, visit);
    visit("code", self.code);
  }
};

}  // namespace DADav
