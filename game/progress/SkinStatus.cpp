/*
 * Converts one skin record to and from its JSON object. Reading is all or nothing: if either
 * member is missing or of the wrong type, no record results.
 */
#include "game/progress/SkinStatus.h"

#include "game/progress/JsonHelper.h"

engine::OrderedJson SkinStatus::ToJsonObject() const {
  engine::OrderedJson object = engine::OrderedJson::object();
  object["idItem"] = idItem;
  object["isBought"] = isBought;
  return object;
}

std::optional<SkinStatus> SkinStatus::FromJsonObject(const engine::Json& object) {
  auto idItem = JsonHelper::ReadMember<int16_t>(object, "idItem");
  auto isBought = JsonHelper::ReadMember<bool>(object, "isBought");
  if (!idItem || !isBought) return std::nullopt;
  return SkinStatus(*idItem, *isBought);
}
