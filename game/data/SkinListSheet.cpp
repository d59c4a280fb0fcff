/*
 * Defines the one static skin dictionary and answers Get through SheetLookup::Find, with a
 * default-constructed row as the fallback.
 */
#include "game/data/SkinListSheet.h"

SkinListSheet::Dictionary SkinListSheet::dictionary;

const SkinListSheet& SkinListSheet::Get(int16_t id) {
  static const SkinListSheet missing{};
  return SheetLookup<SkinListSheet>::Find(dictionary, id, missing, "SkinListSheet", "id");
}

const SkinListSheet::Dictionary& SkinListSheet::GetDictionary() { return dictionary; }
