/*
 * Keeps the mission texts in one process-wide lookup and resolves a mission kind to its row.
 */
#include "game/data/ObjectiveSheet.h"

ObjectiveSheet::Dictionary ObjectiveSheet::dictionary;

const ObjectiveSheet& ObjectiveSheet::Get(int16_t id) {
  // Has id 0 and empty texts.
  static const ObjectiveSheet missing{};
  return SheetLookup<ObjectiveSheet>::Find(dictionary, id, missing, "ObjectiveSheet", "id");
}

const ObjectiveSheet::Dictionary& ObjectiveSheet::GetDictionary() { return dictionary; }
