/*
 * Turns the JSON text of the data tables into typed rows, all or nothing: the first fault empties
 * the set, logs one error and returns false. ReadFile fetches the text and passes it to ReadText,
 * which clears the set, checks the format version and reads the tables in set order. For each row,
 * ReadTable creates the row object and a RowFields over the JSON, and the Fill overload for that
 * row type pairs each column name with its target. Unknown members cause warnings only.
 */
#include "game/data/SerializableSetReader.h"

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Debug.h"
#include "game/data/DataFile.h"

using engine::Json;

namespace {

// Reads the fields of one row object; keeps the first fault and the names it was asked for.
class RowFields {
 public:
  // Keeps a reference to row, so the JSON must outlive this object; where is the label that starts
  // each error text, such as "SkinLists[3]".
  RowFields(const Json& row, std::string where) : row_(row), where_(std::move(where)) {}

  // On a fault, out keeps its old value and the error is recorded, so the caller has to check
  // Error() before using the row.
  void Short(const char* name, int16_t& out) {
    const Json* v = Member(name);
    if (!v) return;
    constexpr int64_t lo = std::numeric_limits<int16_t>::min();
    constexpr int64_t hi = std::numeric_limits<int16_t>::max();
    // Unsigned values are compared as uint64_t, because 18446744073709551615 read as int64_t would
    // turn into -1 and pass. Negative integers take the second branch. A value written as 5.0 is
    // not an integer to the parser and is refused.
    const bool inRange = v->is_number_unsigned() ? v->get<uint64_t>() <= uint64_t(hi)
                         : v->is_number_integer()
                             ? v->get<int64_t>() >= lo && v->get<int64_t>() <= hi
                             : false;
    if (!inRange) return Fail(name, "an integer from -32768 to 32767", *v);
    out = static_cast<int16_t>(v->get<int64_t>());
  }

  void Float(const char* name, float& out) {
    const Json* v = Member(name);
    if (!v) return;
    if (!v->is_number()) return Fail(name, "a number", *v);
    const double d = v->get<double>();
    // Tested before the cast, since converting a double beyond the float range is undefined: 1e39
    // is refused here. Values inside the range are rounded to float precision, so 0.1 is accepted.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
      return Fail(name, "a number in the range of a float", *v);
    }
    out = static_cast<float>(d);
  }

  void Text(const char* name, std::string& out) {
    const Json* v = Member(name);
    if (!v) return;
    if (!v->is_string()) return Fail(name, "a string", *v);
    out = v->get<std::string>();
  }

  const std::string& Error() const { return error_; }

  // Members of the row that no field asked for (a typo, or a field of a newer format).
  std::vector<std::string> UnknownMembers() const {
    // Compares the row with the names asked for so far, so the result is complete only after Fill
    // has run.
    std::vector<std::string> unknown;
    for (const auto& [key, value] : row_.items()) {
      if (!asked_.count(key)) unknown.push_back(key);
    }
    return unknown;
  }

 private:
  const Json* Member(const char* name) {
    // Recorded before the error check, so a name counts as known even when an earlier field has
    // failed or the member is absent.
    asked_.insert(name);
    // After the first fault each later read gets nullptr and does nothing. That keeps the first
    // error and lets Fill run through without a check after each field.
    if (!error_.empty()) return nullptr;
    auto it = row_.find(name);
    if (it == row_.end()) {
      error_ = where_ + ": missing field \"" + name + "\"";
      return nullptr;
    }
    return &*it;
  }

  // Called only after Member returned a value, which means error_ was still empty, so no earlier
  // fault is overwritten. A cost of 40000 in the fourth skin gives "SkinLists[3].cost: expected an
  // integer from -32768 to 32767, found 40000".
  void Fail(const char* name, const char* expected, const Json& v) {
    std::string shown = v.dump();
    // Keeps the log line short when the value is a long string or a nested object.
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    error_ = where_ + "." + name + ": expected " + expected + ", found " + shown;
  }

  const Json& row_;
  std::string where_;
  std::string error_;
  std::set<std::string> asked_;
};

// In this and the other overloads each named field is required and must match the JSON spelling
// exactly. The order of the calls decides which fault of a row is reported.
void Fill(RowFields& f, SkinListSheet& r) {
  f.Short("id", r.id);
  f.Text("skinName", r.skinName);
  f.Text("imageName", r.imageName);
  f.Text("meshName", r.meshName);
  f.Text("iconName", r.iconName);
  f.Short("cost", r.cost);
}

void Fill(RowFields& f, MapInforSheet& r) {
  f.Short("id", r.id);
  f.Text("name", r.name);
  f.Text("description", r.description);
}

// Only speed and fireRate take fractions; 1.5 in another column, such as health, fails the load.
void Fill(RowFields& f, StatUpgradeSheet& r) {
  f.Short("level", r.level);
  f.Short("throwDamage", r.throwDamage);
  f.Short("throwDamageCost", r.throwDamageCost);
  f.Float("speed", r.speed);
  f.Short("speedCost", r.speedCost);
  f.Short("health", r.health);
  f.Short("healthCost", r.healthCost);
  f.Short("bounce", r.bounce);
  f.Short("bounceCost", r.bounceCost);
  f.Float("fireRate", r.fireRate);
  f.Short("fireRateCost", r.fireRateCost);
}

void Fill(RowFields& f, MutateUpgradeSheet& r) {
  f.Short("id", r.id);
  f.Short("level", r.level);
  f.Short("geneDamageCost", r.geneDamageCost);
  f.Short("geneSpeedCost", r.geneSpeedCost);
  f.Short("geneHPCost", r.geneHPCost);
  f.Short("geneBounceCost", r.geneBounceCost);
  f.Short("geneFirerateCost", r.geneFirerateCost);
}

void Fill(RowFields& f, ObjectiveSheet& r) {
  f.Short("id", r.id);
  f.Text("name", r.name);
  f.Text("description", r.description);
}

// The JSON member must be spelled "idMisison", as in the string here.
void Fill(RowFields& f, LevelRequirementSheet& r) {
  f.Short("idLevel", r.idLevel);
  f.Short("idMisison", r.idMisison);
  f.Short("easyRequire", r.easyRequire);
  f.Short("normalRequire", r.normalRequire);
  f.Short("hardRequire", r.hardRequire);
}

// The two times are whole numbers, while the spawn columns accept fractions.
void Fill(RowFields& f, LevelMultiplyValueSheet& r) {
  f.Short("idLevel", r.idLevel);
  f.Float("soldierHP", r.soldierHP);
  f.Float("soldierSpeed", r.soldierSpeed);
  f.Float("soldierDamage", r.soldierDamage);
  f.Float("spawnRocketRate", r.spawnRocketRate);
  f.Float("houseHP", r.houseHP);
  f.Float("carHP", r.carHP);
  f.Float("spawnCarRate", r.spawnCarRate);
  f.Float("spawnMadCar", r.spawnMadCar);
  f.Float("spawnSoldierRate", r.spawnSoldierRate);
  f.Float("spawnHumanRate", r.spawnHumanRate);
  f.Short("gameTime", r.gameTime);
  f.Short("adsBonusTime", r.adsBonusTime);
  f.Float("madcarDamage", r.madcarDamage);
  f.Float("rocketDamage", r.rocketDamage);
  f.Float("madcarHP", r.madcarHP);
}

// The level columns without gameTime and adsBonusTime; either of these in a difficulty row is
// skipped with a warning.
void Fill(RowFields& f, DifficultyMultiplyValueSheet& r) {
  f.Short("idDifficulty", r.idDifficulty);
  f.Float("soldierHP", r.soldierHP);
  f.Float("soldierSpeed", r.soldierSpeed);
  f.Float("soldierDamage", r.soldierDamage);
  f.Float("spawnRocketRate", r.spawnRocketRate);
  f.Float("houseHP", r.houseHP);
  f.Float("carHP", r.carHP);
  f.Float("spawnCarRate", r.spawnCarRate);
  f.Float("spawnMadCar", r.spawnMadCar);
  f.Float("spawnSoldierRate", r.spawnSoldierRate);
  f.Float("spawnHumanRate", r.spawnHumanRate);
  f.Float("madcarDamage", r.madcarDamage);
  f.Float("rocketDamage", r.rocketDamage);
  f.Float("madcarHP", r.madcarHP);
}

void Fill(RowFields& f, LevelRewardSheet& r) {
  f.Short("idLevel", r.idLevel);
  f.Short("easyBrain", r.easyBrain);
  f.Short("normalBrain", r.normalBrain);
  f.Short("hardBrain", r.hardBrain);
  f.Short("easyGene", r.easyGene);
  f.Short("normalGene", r.normalGene);
  f.Short("hardGene", r.hardGene);
  f.Short("geneType", r.geneType);
  f.Short("clearedGeneLimitation", r.clearedGeneLimitation);
  f.Short("baseBrainRewardEasy", r.baseBrainRewardEasy);
  f.Short("baseBrainRewardNormal", r.baseBrainRewardNormal);
  f.Short("baseBrainRewardHard", r.baseBrainRewardHard);
}

// Appends to rows, so the caller passes an empty array. On a fault the rows read before it stay
// there, and ReadText clears them through Fail. An empty JSON array is valid and gives a table
// without rows.
template <class Row>
bool ReadTable(const Json& root, const char* member, SerializableSet::Rows<Row>& rows,
               const std::string& source, std::string& error) {
  auto table = root.find(member);
  if (table == root.end()) {
    error = std::string("missing table \"") + member + "\"";
    return false;
  }
  if (!table->is_array()) {
    error = std::string("table \"") + member + "\" must be an array, found " + table->type_name();
    return false;
  }
  rows.reserve(table->size());
  for (size_t i = 0; i < table->size(); ++i) {
    const Json& item = (*table)[i];
    const std::string where = std::string(member) + "[" + std::to_string(i) + "]";
    if (!item.is_object()) {
      error = where + ": a row must be an object, found " + item.type_name();
      return false;
    }
    auto row = std::make_shared<Row>();
    RowFields fields(item, where);
    Fill(fields, *row);
    // Checked before the unknown fields, so a bad row reports its error alone: "costs" written for
    // "cost" shows up as the missing field "cost", without a warning about "costs".
    if (!fields.Error().empty()) {
      error = fields.Error();
      return false;
    }
    for (const std::string& name : fields.UnknownMembers()) {
      engine::Debug::LogWarning("Data tables " + source + ": " + where + ": unknown field \"" +
                                name + "\" skipped");
    }
    // Reached only by a row whose fields all passed, so this reader stores no null rows.
    rows.push_back(std::move(row));
  }
  return true;
}

// Has to list the same table names as ReadRoot; a table read there but absent here would load and
// still be reported as unknown.
const std::set<std::string> kTopLevelMembers = {
    DataFile::kVersionMember,   "SkinLists",   "MapInfors",         "StatUpgrades",
    "MutateUpgrades",           "Objectives",  "LevelRequirements", "LevelMultiplyValues",
    "DifficultyMultiplyValues", "LevelRewards"};

// The && chain stops at the first table that fails, leaving the later arrays empty.
bool ReadRoot(const Json& root, const std::string& source, SerializableSet& set,
              std::string& error) {
  // Set order, so a fault is reported at the first table that has one.
  return ReadTable(root, "SkinLists", set.SkinLists, source, error) &&
         ReadTable(root, "MapInfors", set.MapInfors, source, error) &&
         ReadTable(root, "StatUpgrades", set.StatUpgrades, source, error) &&
         ReadTable(root, "MutateUpgrades", set.MutateUpgrades, source, error) &&
         ReadTable(root, "Objectives", set.Objectives, source, error) &&
         ReadTable(root, "LevelRequirements", set.LevelRequirements, source, error) &&
         ReadTable(root, "LevelMultiplyValues", set.LevelMultiplyValues, source, error) &&
         ReadTable(root, "DifficultyMultiplyValues", set.DifficultyMultiplyValues, source, error) &&
         ReadTable(root, "LevelRewards", set.LevelRewards, source, error);
}

// Drops the tables that were read before the fault, so the caller gets an empty set and not a
// partial one.
bool Fail(const std::string& source, const std::string& reason, SerializableSet& set) {
  set.Clear();
  engine::Debug::LogError("Data tables " + source + ": " + reason + "; no data tables were loaded");
  return false;
}

}  // namespace

bool SerializableSetReader::ReadFile(const std::string& path, SerializableSet& set) {
  std::string text;
  std::string error;
  // Clears the set here as well, because ReadText, which normally does it, is not reached.
  if (!DataFile::ReadText(path, text, error)) return Fail(path, error, set);
  return ReadText(text, path, set);
}

bool SerializableSetReader::ReadText(const std::string& text, const std::string& source,
                                     SerializableSet& set) {
  // Needed because ReadTable appends: a second read into the same set would otherwise add its rows
  // to the old ones.
  set.Clear();
  Json root;
  std::string error;
  if (!DataFile::ParseVersioned(text, kFormatVersion, root, error)) {
    return Fail(source, error, set);
  }
  if (!ReadRoot(root, source, set, error)) return Fail(source, error, set);
  // Runs only after a successful read, so a failed load logs its error without these warnings.
  for (const auto& [key, value] : root.items()) {
    if (!kTopLevelMembers.count(key)) {
      engine::Debug::LogWarning("Data tables " + source + ": unknown member \"" + key +
                                "\" skipped");
    }
  }
  return true;
}
