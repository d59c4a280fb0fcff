#pragma once
// The shared lookup behind every data-table row class: a hash map from the row's 16-bit key
// to the row, filled once by Deserializer and then only read.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Debug.h"

template <class Row>
class SheetLookup {
 public:
  // Rows are shared with the SerializableSet they came from, so Get hands out the very row
  // object of the set, and the row outlives the set if the set is dropped.
  using Dictionary = std::unordered_map<int16_t, std::shared_ptr<const Row>>;

  // The row under key, or `missing` (a neutral row owned by the row class) after logging the
  // content fault: a key without a row must never end the game.
  static const Row& Find(const Dictionary& dictionary, int16_t key, const Row& missing,
                         const char* table, const char* keyName) {
    auto it = dictionary.find(key);
    if (it != dictionary.end()) return *it->second;
    engine::Debug::LogError(std::string(table) + ".Get(" + keyName + " " + std::to_string(key) +
                            "): no such row in the data tables; using an empty row");
    return missing;
  }
};
