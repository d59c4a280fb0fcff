#pragma once
// Reads the data-table file (content/data/tables.json) into a SerializableSet.
//
// Layout: one JSON object with "formatVersion" (kFormatVersion) and the nine tables as arrays
// named after the set's members ("SkinLists", ..., "LevelRewards"); each row is an object whose
// members are the row class's fields by name. "short" fields take integers from -32768 to
// 32767, float fields any finite number, text fields strings. Members the reader does not know
// are reported as warnings and skipped.
#include <string>

#include "game/data/SerializableSet.h"

class SerializableSetReader {
 public:
  static constexpr int kFormatVersion = 1;

  // Any fault (missing or unreadable file, bad JSON, unknown format version, a missing table,
  // row or field, a value of the wrong type or out of range) is logged as an error naming the
  // source and the reason; set is then left empty and the result is false. Nothing throws.
  static bool ReadFile(const std::string& path, SerializableSet& set);
  // As ReadFile, from text; source names the text in the log lines.
  static bool ReadText(const std::string& text, const std::string& source, SerializableSet& set);
};
