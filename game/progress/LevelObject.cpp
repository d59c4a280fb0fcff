/*
 * Converts one level record to and from its stored JSON object; the member names written must
 * match the ones read, or saved records become unreadable.
 */
#include "game/progress/LevelObject.h"

#include "game/progress/JsonHelper.h"

engine::OrderedJson LevelObject::ToJsonObject() const {
  engine::OrderedJson object = engine::OrderedJson::object();
  object["id"] = id;
  object["claimedState"] = claimedState;
  return object;
}

std::optional<LevelObject> LevelObject::FromJsonObject(const engine::Json& object) {
  auto id = JsonHelper::ReadMember<int16_t>(object, "id");
  auto claimedState = JsonHelper::ReadMember<int16_t>(object, "claimedState");
  // Tests presence, not value: a stored 0 passes. The state's range is checked by LevelHandler.
  if (!id || !claimedState) return std::nullopt;
  return LevelObject(*id, *claimedState);
}
