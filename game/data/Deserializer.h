#pragma once
// Fills the nine row lookups from a data-table set, once per process.
#include <string>

#include "game/data/SerializableSet.h"

class Deserializer {
 public:
  // Copies every row of every table of the set, in set order (SkinLists first, LevelRewards
  // last) and array order, into its row class's lookup, keyed by the row's first field.
  // A key already in a lookup, a missing set or a missing (null) row stops the load there with
  // an error in the log: that row, the rest of its table and the tables after it are not
  // loaded, and what was loaded before stays. Returns false when the load stopped.
  // So a second load of a filled set changes nothing and reports the first skin key.
  static bool Deserialize(const SerializableSet* set);
  static bool Deserialize(const SerializableSet& set) { return Deserialize(&set); }

  // Reads the data-table file into set (SerializableSetReader) and deserializes it. A file
  // that is missing, unreadable, malformed or of an unknown format version is reported and
  // loads nothing: set stays empty and the lookups are untouched (empty on a first load).
  static bool LoadFromFile(const std::string& path, SerializableSet& set);
  // As LoadFromFile, from JSON text; source names the text in the log.
  static bool LoadFromText(const std::string& text, const std::string& source,
                           SerializableSet& set);

  // Empties all nine lookups. For tests and tools that load several sets in one process;
  // the game itself loads once and never clears.
  static void Clear();
};
