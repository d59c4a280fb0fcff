/*
 * Keeps the map rows in one process-wide lookup and resolves a map index to its row.
 */
#include "game/data/MapInforSheet.h"

MapInforSheet::Dictionary MapInforSheet::dictionary;

const MapInforSheet& MapInforSheet::Get(int16_t id) {
  // Has id 0 and empty texts.
  static const MapInforSheet missing{};
  return SheetLookup<MapInforSheet>::Find(dictionary, id, missing, "MapInforSheet", "id");
}

const MapInforSheet::Dictionary& MapInforSheet::GetDictionary() { return dictionary; }
