#pragma once
// One skin's record in the stored "SkinList": whether it was bought.
#include <cstdint>
#include <optional>

#include "engine/core/Json.h"

class SkinStatus {
 public:
  int16_t idItem = 0;  // skin id
  bool isBought = false;

  SkinStatus() = default;
  SkinStatus(int16_t idItem, bool isBought) : idItem(idItem), isBought(isBought) {}

  // {"idItem": ..., "isBought": ...}, members in field order.
  engine::OrderedJson ToJsonObject() const;
  // None unless idItem is a 16-bit integer and isBought a boolean.
  static std::optional<SkinStatus> FromJsonObject(const engine::Json& object);

  bool operator==(const SkinStatus&) const = default;
};
