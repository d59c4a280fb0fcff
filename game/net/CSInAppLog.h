#pragma once
// One in-app purchase. Storable in the important-message file. The purchase token is a
// secret of the player's store account: it goes to the server, never into a log line.
#include <cstdint>
#include <string>

#include "game/net/CSMessage.h"
#include "game/net/CoreEvents.h"

namespace DADav {

class CSInAppLog : public CSMessageOf<CSInAppLog> {
 public:
  static constexpr const char* kTypeName = "CSInAppLog";
  static constexpr const char* kMaskedToken = "****";

  std::string productId;
  std::string transactionId;
  std::string purchaseToken;
  std::string currencyCode;
  std::string price;
  std::string where;
  int32_t level = 0;

  std::string GetEvent() const override { return CoreEvents::CS_INAPP_LOG; }
  // The wire object with purchaseToken replaced by kMaskedToken (an empty token stays empty).
  engine::Json ToLogJson() const override;
  bool MasksInLogs() const override { return true; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    CSMessage::Fields(self, visit);
    visit("productId", self.productId);
    visit("transactionId", self.transactionId);
    visit("purchaseToken", self.purchaseToken);
    visit("currencyCode", self.currencyCode);
    visit("price", self.price);
    visit("where", self.where);
    visit("level", self.level);
  }
};

}  // namespace DADav
