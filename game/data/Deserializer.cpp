/*
 * Fills the static dictionaries of the sheet classes from the rows of a data-table set. Both Load
 * functions read into the caller's set and then hand it to Deserialize, which loads the tables in
 * a fixed order and stops at the first fault. The dictionaries are shared by the whole program and
 * are not emptied before a load, so Clear has to run before the same keys are loaded again.
 */
#include "game/data/Deserializer.h"

#include "engine/core/Debug.h"
#include "game/data/SerializableSetReader.h"
#include "game/data/TableRules.h"

namespace {

// One template serves all the tables: keyField is a pointer to the member that holds the row's
// key, which is an id in some tables and a level or difficulty in others. table and keyName are
// used only in the error messages.
template <class Row, class Key>
bool LoadTable(const SerializableSet::Rows<Row>& rows, typename Row::Dictionary& dictionary,
               Key Row::*keyField, const char* table, const char* keyName) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::shared_ptr<Row>& row = rows[i];
    const std::string where = std::string(table) + "[" + std::to_string(i) + "]";
    if (!row) {
      engine::Debug::LogError("Deserializer: missing row " + where +
                              "; loading stopped, this table from here on and the tables "
                              "after it are not loaded");
      // Nothing is rolled back: rows added before the fault stay in the dictionary.
      return false;
    }
    const int16_t key = (*row).*keyField;
    // emplace leaves an existing entry alone and reports false in second. With ids 1, 2, 2 the
    // third row fails as index 2, and the dictionary keeps the first row with id 2.
    if (!dictionary.emplace(key, row).second) {
      engine::Debug::LogError("Deserializer: duplicate key " + std::string(keyName) + " " +
                              std::to_string(key) + " at " + where +
                              "; loading stopped, this table from here on and the tables "
                              "after it are not loaded");
      return false;
    }
  }
  return true;
}

}  // namespace

bool Deserializer::Deserialize(const SerializableSet* set) {
  if (!set) {
    engine::Debug::LogError("Deserializer: no data-table set to load; no table was loaded");
    return false;
  }
  // The && chain sets the load order and skips every later table once one fails. A false result
  // can therefore leave earlier tables fully loaded and the failing one in part.
  return LoadTable(set->SkinLists, SkinListSheet::dictionary, &SkinListSheet::id, "SkinLists",
                   "id") &&
         LoadTable(set->MapInfors, MapInforSheet::dictionary, &MapInforSheet::id, "MapInfors",
                   "id") &&
         LoadTable(set->StatUpgrades, StatUpgradeSheet::dictionary, &StatUpgradeSheet::level,
                   "StatUpgrades", "level") &&
         LoadTable(set->MutateUpgrades, MutateUpgradeSheet::dictionary, &MutateUpgradeSheet::id,
                   "MutateUpgrades", "id") &&
         LoadTable(set->Objectives, ObjectiveSheet::dictionary, &ObjectiveSheet::id, "Objectives",
                   "id") &&
         LoadTable(set->LevelRequirements, LevelRequirementSheet::dictionary,
                   &LevelRequirementSheet::idLevel, "LevelRequirements", "idLevel") &&
         LoadTable(set->LevelMultiplyValues, LevelMultiplyValueSheet::dictionary,
                   &LevelMultiplyValueSheet::idLevel, "LevelMultiplyValues", "idLevel") &&
         LoadTable(set->DifficultyMultiplyValues, DifficultyMultiplyValueSheet::dictionary,
                   &DifficultyMultiplyValueSheet::idDifficulty, "DifficultyMultiplyValues",
                   "idDifficulty") &&
         LoadTable(set->LevelRewards, LevelRewardSheet::dictionary, &LevelRewardSheet::idLevel,
                   "LevelRewards", "idLevel");
}

bool Deserializer::LoadFromFile(const std::string& path, SerializableSet& set) {
  if (!SerializableSetReader::ReadFile(path, set)) return false;
  // The game's own file must keep to the rules: a table that breaks one loads nothing, so no
  // half-checked value (or a player's stored choice judged against it) is ever used.
  const std::string violation = TableRules::FirstViolation(set);
  // Deserialize has not run yet, so a violation empties the set but leaves the dictionaries as
  // they were.
  if (!violation.empty()) {
    set.Clear();
    engine::Debug::LogError("Data tables " + path + ": " + violation +
                            "; no data tables were loaded");
    return false;
  }
  return Deserialize(set);
}

// Unlike LoadFromFile, this does not apply TableRules: rows the reader accepts go straight to the
// dictionaries, where only missing rows and duplicate keys are refused.
bool Deserializer::LoadFromText(const std::string& text, const std::string& source,
                                SerializableSet& set) {
  return SerializableSetReader::ReadText(text, source, set) && Deserialize(set);
}

// Empties the dictionaries only; a SerializableSet held by a caller keeps its rows. A table added
// to Deserialize needs its line here too, or its old keys would be reported as duplicates on the
// next load.
void Deserializer::Clear() {
  SkinListSheet::dictionary.clear();
  MapInforSheet::dictionary.clear();
  StatUpgradeSheet::dictionary.clear();
  MutateUpgradeSheet::dictionary.clear();
  ObjectiveSheet::dictionary.clear();
  LevelRequirementSheet::dictionary.clear();
  LevelMultiplyValueSheet::dictionary.clear();
  DifficultyMultiplyValueSheet::dictionary.clear();
  LevelRewardSheet::dictionary.clear();
}
