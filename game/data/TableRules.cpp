/*
 * Checks a whole SerializableSet in stages and returns the first broken rule as text.
 * FirstViolation passes one Check object through the helpers; the first to find a fault writes the
 * message, and later ones leave it alone. The stages build on each other: required tables are
 * proved non-empty, then all tables free of null rows and duplicate keys, then complete per level,
 * difficulty and map, and only then are the values compared. The early returns between stages
 * matter, because later stages dereference rows and index by key without testing again.
 */
#include "game/data/TableRules.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

namespace {

// StatCosts, costNames and the maxima all rely on this count and on the same stat order, so a new
// stat has to be added to each of them together.
constexpr int16_t kStats = 5;

// An empty message means no violation so far, so a text given to Fail must not be empty or the
// violation would go unnoticed.
class Check {
 public:
  // The first violation wins; later checks are skipped.
  bool Failed() const { return !message.empty(); }
  void Fail(const std::string& text) {
    if (message.empty()) message = text;
  }
  std::string message;
};

// Builds the front of a message: table SkinLists, row 3 and id 7 give "SkinLists[3] (id 7)".
// Callers append the field and the reason.
std::string Where(const char* table, size_t row, const char* keyName, int16_t key) {
  return std::string(table) + "[" + std::to_string(row) + "] (" + keyName + " " +
         std::to_string(key) + ")";
}

// Returns the outcome as well as recording it, so the caller's chain of || stops at the first
// empty table.
template <class Row>
bool NonEmpty(Check& c, const SerializableSet::Rows<Row>& rows, const char* table) {
  if (!rows.empty()) return true;
  c.Fail(std::string(table) + ": the table is empty");
  return false;
}

// Keys unique; with `walked`, exactly 0 to N-1.
template <class Row>
void Keys(Check& c, const SerializableSet::Rows<Row>& rows, const char* table, int16_t Row::*key,
          const char* keyName, bool walked) {
  // With `walked`, uniqueness plus range proves there are no gaps: N different keys within 0 to
  // N-1 must use each value once. Keys 2, 0, 1 pass in that order too; 0, 1, 3 fail at 3, since
  // three rows allow at most 2.
  std::set<int16_t> seen;
  for (size_t i = 0; i < rows.size() && !c.Failed(); ++i) {
    // Null rows are caught here for all nine tables, which is what lets the later stages
    // dereference without a test.
    if (!rows[i]) {
      c.Fail(std::string(table) + "[" + std::to_string(i) + "]: missing row");
      return;
    }
    const int16_t k = (*rows[i]).*key;
    if (!seen.insert(k).second) {
      c.Fail(Where(table, i, keyName, k) + "." + keyName + ": duplicate " + keyName);
    } else if (walked && (k < 0 || static_cast<size_t>(k) >= rows.size())) {
      c.Fail(Where(table, i, keyName, k) + "." + keyName + ": must lie in 0 to " +
             std::to_string(rows.size() - 1) + " (the keys run 0, 1, 2, ... without gaps)");
    }
  }
}

// Every key in `wanted` has a row, and no row has another key.
template <class Row>
void Covers(Check& c, const SerializableSet::Rows<Row>& rows, const char* table, int16_t Row::*key,
            const char* keyName, int16_t count, const char* what) {
  // Needs Keys to have passed, because the rows are dereferenced unchecked. With count 3 the keys
  // must be 0, 1 and 2: a row keyed 3 fails in the first loop, a missing 1 in the second. As
  // duplicates are already refused, a table that passes has exactly count rows.
  if (c.Failed()) return;
  std::set<int16_t> present;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int16_t k = (*rows[i]).*key;
    if (k < 0 || k >= count) {
      c.Fail(Where(table, i, keyName, k) + "." + keyName + ": no such " + what + " (0 to " +
             std::to_string(count - 1) + ")");
      return;
    }
    present.insert(k);
  }
  for (int16_t k = 0; k < count; ++k) {
    if (!present.count(k)) {
      c.Fail(std::string(table) + ": no row for " + what + " " + std::to_string(k));
      return;
    }
  }
}

// The minimum itself passes. The condition asks whether the value is good, so a NaN, for which the
// comparison is false, is reported and not let through.
void AtLeast(Check& c, const std::string& where, const char* field, double value, double min) {
  if (c.Failed() || value >= min) return;
  // A stream prints -5 where std::to_string on a double would print -5.000000.
  std::ostringstream text;
  text << where << "." << field << ": " << value << " is below " << min;
  c.Fail(text.str());
}

// Strict counterpart of AtLeast, for values where zero is already a fault: speed, fireRate and
// gameTime.
void Above(Check& c, const std::string& where, const char* field, double value, double min) {
  if (c.Failed() || value > min) return;
  std::ostringstream text;
  text << where << "." << field << ": " << value << " must be above " << min;
  c.Fail(text.str());
}

// Both ends are inclusive: for 0 to 5 the values 0 and 5 pass, and 6 gives "6 is not in 0 to 5".
void InRange(Check& c, const std::string& where, const char* field, int value, int lo, int hi) {
  if (c.Failed() || (value >= lo && value <= hi)) return;
  c.Fail(where + "." + field + ": " + std::to_string(value) + " is not in " + std::to_string(lo) +
         " to " + std::to_string(hi));
}

// A template because the level and difficulty rows are separate classes that share these field
// names. Zero passes, a negative value does not. A multiplier added to both classes goes unchecked
// until it is listed here.
template <class Row>
void Multipliers(Check& c, const std::string& w, const Row& r) {
  const std::pair<const char*, float> values[] = {{"soldierHP", r.soldierHP},
                                                  {"soldierSpeed", r.soldierSpeed},
                                                  {"soldierDamage", r.soldierDamage},
                                                  {"spawnRocketRate", r.spawnRocketRate},
                                                  {"houseHP", r.houseHP},
                                                  {"carHP", r.carHP},
                                                  {"spawnCarRate", r.spawnCarRate},
                                                  {"spawnMadCar", r.spawnMadCar},
                                                  {"spawnSoldierRate", r.spawnSoldierRate},
                                                  {"spawnHumanRate", r.spawnHumanRate},
                                                  {"madcarDamage", r.madcarDamage},
                                                  {"rocketDamage", r.rocketDamage},
                                                  {"madcarHP", r.madcarHP}};
  for (const auto& [field, value] : values) AtLeast(c, w, field, value, 0);
}

// The order must match costNames in FirstViolation, or a message would name the wrong stat.
std::vector<int16_t> StatCosts(const StatUpgradeSheet& r) {
  return {r.throwDamageCost, r.speedCost, r.healthCost, r.bounceCost, r.fireRateCost};
}

}  // namespace

std::string TableRules::FirstViolation(const SerializableSet& set) {
  Check c;
  // Tables the game cannot run without.
  if (!NonEmpty(c, set.SkinLists, "SkinLists") || !NonEmpty(c, set.MapInfors, "MapInfors") ||
      !NonEmpty(c, set.StatUpgrades, "StatUpgrades") ||
      !NonEmpty(c, set.LevelRequirements, "LevelRequirements") ||
      !NonEmpty(c, set.LevelMultiplyValues, "LevelMultiplyValues") ||
      !NonEmpty(c, set.DifficultyMultiplyValues, "DifficultyMultiplyValues") ||
      !NonEmpty(c, set.LevelRewards, "LevelRewards"))
    return c.message;

  // The last argument is true where the keys must run without gaps. Of the tables passed false,
  // all but Objectives get their exact key set from Covers below; Objectives may have gaps as long
  // as the missions in use have a row.
  Keys(c, set.SkinLists, "SkinLists", &SkinListSheet::id, "id", true);
  Keys(c, set.MapInfors, "MapInfors", &MapInforSheet::id, "id", false);
  Keys(c, set.StatUpgrades, "StatUpgrades", &StatUpgradeSheet::level, "level", true);
  Keys(c, set.MutateUpgrades, "MutateUpgrades", &MutateUpgradeSheet::id, "id", true);
  Keys(c, set.Objectives, "Objectives", &ObjectiveSheet::id, "id", false);
  Keys(c, set.LevelRequirements, "LevelRequirements", &LevelRequirementSheet::idLevel, "idLevel",
       true);
  Keys(c, set.LevelMultiplyValues, "LevelMultiplyValues", &LevelMultiplyValueSheet::idLevel,
       "idLevel", false);
  Keys(c, set.DifficultyMultiplyValues, "DifficultyMultiplyValues",
       &DifficultyMultiplyValueSheet::idDifficulty, "idDifficulty", false);
  Keys(c, set.LevelRewards, "LevelRewards", &LevelRewardSheet::idLevel, "idLevel", false);
  if (c.Failed()) return c.message;

  // LevelRequirements sets the number of levels: its keys are now known to be 0 to N-1, so its
  // size is N, and the other two per-level tables are measured against it.
  const int16_t levels = static_cast<int16_t>(set.LevelRequirements.size());
  Covers(c, set.LevelMultiplyValues, "LevelMultiplyValues", &LevelMultiplyValueSheet::idLevel,
         "idLevel", levels, "level");
  Covers(c, set.LevelRewards, "LevelRewards", &LevelRewardSheet::idLevel, "idLevel", levels,
         "level");
  Covers(c, set.DifficultyMultiplyValues, "DifficultyMultiplyValues",
         &DifficultyMultiplyValueSheet::idDifficulty, "idDifficulty", 3, "difficulty");
  Covers(c, set.MapInfors, "MapInfors", &MapInforSheet::id, "id", 2, "map");
  if (c.Failed()) return c.message;

  for (size_t i = 0; i < set.SkinLists.size(); ++i) {
    const SkinListSheet& r = *set.SkinLists[i];
    AtLeast(c, Where("SkinLists", i, "id", r.id), "cost", r.cost, 0);
  }

  // Stat maxima: the first level whose cost is -1 (0 when none is).
  std::vector<int16_t> maxima(kStats, 0);
  std::vector<bool> ended(kStats, false);
  std::vector<const StatUpgradeSheet*> byLevel(set.StatUpgrades.size());
  // Rows may come in any order, but a maximum is the first -1 in level order. The walked key check
  // makes each level a valid, distinct index, so no slot stays null.
  for (const auto& row : set.StatUpgrades) byLevel[static_cast<size_t>(row->level)] = row.get();
  for (size_t level = 0; level < byLevel.size(); ++level) {
    const StatUpgradeSheet& r = *byLevel[level];
    const std::string w = Where("StatUpgrades", level, "level", r.level);
    AtLeast(c, w, "throwDamage", r.throwDamage, 0);
    Above(c, w, "speed", r.speed, 0);
    AtLeast(c, w, "health", r.health, 0);
    AtLeast(c, w, "bounce", r.bounce, 0);
    Above(c, w, "fireRate", r.fireRate, 0);
    const char* costNames[kStats] = {"throwDamageCost", "speedCost", "healthCost", "bounceCost",
                                     "fireRateCost"};
    const std::vector<int16_t> costs = StatCosts(r);
    for (int16_t s = 0; s < kStats; ++s) {
      AtLeast(c, w, costNames[s], costs[static_cast<size_t>(s)], -1);
      // Costs of 10, 20, -1 at levels 0, 1, 2 give a maximum of 2; `ended` keeps a further -1 at a
      // higher level from moving it.
      if (!ended[static_cast<size_t>(s)] && costs[static_cast<size_t>(s)] == -1) {
        ended[static_cast<size_t>(s)] = true;
        maxima[static_cast<size_t>(s)] = static_cast<int16_t>(level);
      }
    }
  }
  if (c.Failed()) return c.message;

  // A stat without any -1 keeps maximum 0, which pulls this down to 0 and makes any mutate row
  // fail. With maxima 5, 4, 6, 5, 7 the lowest is 4, so mutate levels 1 to 3 are accepted.
  const int16_t lowestMax = *std::min_element(maxima.begin(), maxima.end());
  std::set<int16_t> mutateLevels;
  for (size_t i = 0; i < set.MutateUpgrades.size(); ++i) {
    const MutateUpgradeSheet& r = *set.MutateUpgrades[i];
    const std::string w = Where("MutateUpgrades", i, "id", r.id);
    if (!c.Failed() && (r.level <= 0 || r.level >= lowestMax))
      c.Fail(w + ".level: " + std::to_string(r.level) +
             " must lie above 0 and below every stat's maximum level (lowest " +
             std::to_string(lowestMax) + ")");
    // Keys only made the ids unique; this stops two rows with different ids from claiming the same
    // level.
    if (!c.Failed() && !mutateLevels.insert(r.level).second)
      c.Fail(w + ".level: mutate level " + std::to_string(r.level) + " is listed twice");
    AtLeast(c, w, "geneDamageCost", r.geneDamageCost, 0);
    AtLeast(c, w, "geneSpeedCost", r.geneSpeedCost, 0);
    AtLeast(c, w, "geneHPCost", r.geneHPCost, 0);
    AtLeast(c, w, "geneBounceCost", r.geneBounceCost, 0);
    AtLeast(c, w, "geneFirerateCost", r.geneFirerateCost, 0);
  }

  std::set<int16_t> objectives;
  for (const auto& row : set.Objectives) objectives.insert(row->id);
  for (size_t i = 0; i < set.LevelRequirements.size(); ++i) {
    const LevelRequirementSheet& r = *set.LevelRequirements[i];
    const std::string w = Where("LevelRequirements", i, "idLevel", r.idLevel);
    // The range is tested first, so mission 7 is refused even if Objectives has a row with id 7.
    InRange(c, w, "idMisison", r.idMisison, 0, kMissionKinds - 1);
    if (!c.Failed() && !objectives.count(r.idMisison))
      c.Fail(w + ".idMisison: mission " + std::to_string(r.idMisison) +
             " has no row in Objectives");
    AtLeast(c, w, "easyRequire", r.easyRequire, 0);
    AtLeast(c, w, "normalRequire", r.normalRequire, 0);
    AtLeast(c, w, "hardRequire", r.hardRequire, 0);
  }

  for (size_t i = 0; i < set.LevelMultiplyValues.size(); ++i) {
    const LevelMultiplyValueSheet& r = *set.LevelMultiplyValues[i];
    const std::string w = Where("LevelMultiplyValues", i, "idLevel", r.idLevel);
    Above(c, w, "gameTime", r.gameTime, 0);
    AtLeast(c, w, "adsBonusTime", r.adsBonusTime, 0);
    Multipliers(c, w, r);
  }
  for (size_t i = 0; i < set.DifficultyMultiplyValues.size(); ++i) {
    const DifficultyMultiplyValueSheet& r = *set.DifficultyMultiplyValues[i];
    Multipliers(c, Where("DifficultyMultiplyValues", i, "idDifficulty", r.idDifficulty), r);
  }
  for (size_t i = 0; i < set.LevelRewards.size(); ++i) {
    const LevelRewardSheet& r = *set.LevelRewards[i];
    const std::string w = Where("LevelRewards", i, "idLevel", r.idLevel);
    const std::pair<const char*, int16_t> amounts[] = {
        {"easyBrain", r.easyBrain},
        {"normalBrain", r.normalBrain},
        {"hardBrain", r.hardBrain},
        {"easyGene", r.easyGene},
        {"normalGene", r.normalGene},
        {"hardGene", r.hardGene},
        {"clearedGeneLimitation", r.clearedGeneLimitation},
        {"baseBrainRewardEasy", r.baseBrainRewardEasy},
        {"baseBrainRewardNormal", r.baseBrainRewardNormal},
        {"baseBrainRewardHard", r.baseBrainRewardHard}};
    for (const auto& [field, value] : amounts) AtLeast(c, w, field, value, 0);
    // Gene kinds start at 1, so 0 is a violation even in a row whose gene amounts are all 0.
    InRange(c, w, "geneType", r.geneType, 1, kGeneKinds);
  }
  return c.message;
}
