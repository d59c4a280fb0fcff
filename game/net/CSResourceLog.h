/*
 * Records a change of a currency or item with its amount and the values before and after it. The
 * numbers are plain fields filled by the sender; nothing here checks that they agree.
 */
#pragma once
// One change of a currency or item. Storable in the important-message file.
#include <cstdint>
#include <map>
#include <string>

#include "game/net/CSMessage.h"
#include "game/net/CoreEvents.h"

namespace DADav {

class CSResourceLog : public CSMessageOf<CSResourceLog> {
 public:
  static constexpr const char* kTypeName = "CSResourceLog";
  std::string flowType;
  std::string itemType;
  std::string itemId;
  std::string currency;
  int32_t amount = 0;
  int32_t level = 0;
  int32_t valueBefore = 0;
  int32_t valueAfter = 0;
  // Free extra pairs, sorted by key; a key can occur only once, so assigning it again replaces its
  // value.
  std::map<std::string, std::string> detail;
  std::string GetEvent() const override { return CoreEvents::CS_RESOURCE_LOG; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    CSMessage::Fields(self, visit);
    // The strings are the wire names, so renaming one changes the format even if the member keeps
    // its name.
    visit("flowType", self.flowType);
    visit("itemType", self.itemType);
    visit("itemId", self.itemId);
    visit("currency", self.currency);
    visit("amount", self.amount);
    visit("level", self.level);
    visit("valueBefore", self.valueBefore);
    visit("valueAfter", self.valueAfter);
    visit("detail", self.detail);
  }
};

}  // namespace DADav
