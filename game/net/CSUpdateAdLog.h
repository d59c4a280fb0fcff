#pragma once
// The outcome of the latest ad session. Storable in the important-message file.
#include <cstdint>
#include <string>

#include "game/net/CSMessage.h"
#include "game/net/CoreEvents.h"

namespace DADav {

class CSUpdateAdLog : public CSMessageOf<CSUpdateAdLog> {
 public:
  static constexpr const char* kTypeName = "CSUpdateAdLog";
  std::string sessionId;
  std::string status;  // "Open", "Fail", "Success"
  std::string GetEvent() const override { return CoreEvents::CS_UPDATE_AD_LOG; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    CSMessage::Fields(self, visit);
    visit("sessionId", self.sessionId);
    visit("status", self.status);
  }
};

}  // namespace DADav
