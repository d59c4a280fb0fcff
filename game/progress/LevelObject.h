#pragma once
// One level's record in the stored "MissionList": how far its once-time rewards were paid.
#include <cstdint>
#include <optional>

#include "engine/core/Json.h"

class LevelObject {
 public:
  int16_t id = 0;            // level id, equal to the record's position in the list
  int16_t claimedState = 0;  // ClaimedStatusIndex: highest difficulty paid + 1, 0 = none

  LevelObject() = default;
  LevelObject(int16_t id, int16_t claimedState) : id(id), claimedState(claimedState) {}

  // {"id": ..., "claimedState": ...}, members in field order.
  engine::OrderedJson ToJsonObject() const;
  // None unless both members are present and 16-bit integers.
  static std::optional<LevelObject> FromJsonObject(const engine::Json& object);

  bool operator==(const LevelObject&) const = default;
};
