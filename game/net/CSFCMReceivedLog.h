/*
 * Describes a received push message through one field list, which the base class uses to encode
 * and decode it.
 */
#pragma once
// A push message the player received. Storable in the important-message file.
#include <cstdint>
#include <string>

#include "game/net/CSMessage.h"
#include "game/net/CoreEvents.h"

namespace DADav {

class CSFCMReceivedLog : public CSMessageOf<CSFCMReceivedLog> {
 public:
  static constexpr const char* kTypeName = "CSFCMReceivedLog";
  std::string messageId;
  std::string buttonClicked;
  bool gameRunning = false;
  // Written out here because CoreEvents has no constant for this event.
  std::string GetEvent() const override { return "cs_fcm_received_log"; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    // The base comes first and adds clientTime to the wire object.
    CSMessage::Fields(self, visit);
    visit("messageId", self.messageId);
    visit("buttonClicked", self.buttonClicked);
    visit("gameRunning", self.gameRunning);
  }
};

}  // namespace DADav
