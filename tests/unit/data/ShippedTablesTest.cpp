// Checks the shipped tuning data (content/data/tables.json) against every rule the game
// expects of its rows, plus the design rules of this game's tuning. One test per rule.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>

#include "DataTestSupport.h"
#include "game/data/ArtCatalogueReader.h"

namespace {

// Joined by the compiler as adjacent literals, so HORDE_SOURCE_DIR must expand to a string
// literal.
constexpr const char* kTablesPath = HORDE_SOURCE_DIR "/content/data/tables.json";
constexpr const char* kArtPath = HORDE_SOURCE_DIR "/content/data/art.json";

// Mission kinds and stat indices as the tables use them.
constexpr int16_t KILL_HUMAN = 0, KILL_SOLDIER = 1, DESTROY_VEHICLE = 2, DESTROY_BUILDING = 3,
                  REALSE_ZOMBIE = 4, BLOWN_PLANE = 5;
// Two maps of ten levels: ids 0 to 9 belong to map 0 and 10 to 19 to map 1.
constexpr int kLevels = 20;
// The stat index runs in the order of kStatNames. Cost, Value and GeneCost must keep that order,
// and a level's geneType is the index plus 1.
constexpr int kStats = 5;
const char* const kStatNames[kStats] = {"throwDamage", "speed", "health", "bounce", "fireRate"};

// What one load of the shipped files produced, handed to each rule. The rows themselves are mostly
// read through the global lookups; the set is kept for comparing its array sizes with them.
struct Shipped {
  bool loaded = false;
  SerializableSet set;
  ArtCatalogueSet art;
  bool artLoaded = false;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

using Violations = std::vector<std::string>;

// The price of the step from this row's level to the next, or -1 when the stat ends here. The
// index is not checked, so it must be 0 to 4.
int16_t Cost(const StatUpgradeSheet& row, int stat) {
  const int16_t costs[kStats] = {row.throwDamageCost, row.speedCost, row.healthCost, row.bounceCost,
                                 row.fireRateCost};
  return costs[stat];
}

// Widens whole-number stats to float so one loop can compare all five. Index 4, the fire rate, is
// the one where a smaller value is better.
float Value(const StatUpgradeSheet& row, int stat) {
  const float values[kStats] = {float(row.throwDamage), row.speed, float(row.health),
                                float(row.bounce), row.fireRate};
  return values[stat];
}

// Same index order as Cost, so a stat's brain prices and gene prices can be looked up with one
// index.
int16_t GeneCost(const MutateUpgradeSheet& row, int stat) {
  const int16_t costs[kStats] = {row.geneDamageCost, row.geneSpeedCost, row.geneHPCost,
                                 row.geneBounceCost, row.geneFirerateCost};
  return costs[stat];
}

// The maximum level of a stat as the upgrade handler finds it: the first key from 0 up whose
// cost is -1; 0 when there is none.
int MaxLevel(int stat) {
  // Walking by count relies on keys without gaps. A missing key yields a neutral row whose costs
  // are -1, so with keys 0, 1 and 3 the walk would take the gap at 2 for the maximum.
  const int count = int(StatUpgradeSheet::GetDictionary().size());
  for (int k = 0; k < count; ++k) {
    if (Cost(StatUpgradeSheet::Get(int16_t(k)), stat) == -1) return k;
  }
  // A stat that is already at its maximum in row 0 gives 0 too; callers that demand at least 20
  // catch both.
  return 0;
}

// Thirteen factor columns of a difficulty row, or of a level row, in table order.
std::vector<float> Factors(const DifficultyMultiplyValueSheet& d) {
  // The positions are shared with Bases and kFactorNames, and IsSupplyColumn refers to them by
  // number, so a column added or moved here has to change in all four.
  return {d.soldierHP,    d.soldierSpeed, d.soldierDamage, d.spawnRocketRate,  d.houseHP,
          d.carHP,        d.spawnCarRate, d.spawnMadCar,   d.spawnSoldierRate, d.spawnHumanRate,
          d.madcarDamage, d.rocketDamage, d.madcarHP};
}
// Kept in the order of Factors, so one column index names the same quantity in both kinds of row.
std::vector<float> Bases(const LevelMultiplyValueSheet& l) {
  return {l.soldierHP,    l.soldierSpeed, l.soldierDamage, l.spawnRocketRate,  l.houseHP,
          l.carHP,        l.spawnCarRate, l.spawnMadCar,   l.spawnSoldierRate, l.spawnHumanRate,
          l.madcarDamage, l.rocketDamage, l.madcarHP};
}
// Index 6 is spawnCarRate and index 9 is spawnHumanRate, the two supply columns.
const char* const kFactorNames[13] = {
    "soldierHP",    "soldierSpeed", "soldierDamage", "spawnRocketRate",  "houseHP",
    "carHP",        "spawnCarRate", "spawnMadCar",   "spawnSoldierRate", "spawnHumanRate",
    "madcarDamage", "rocketDamage", "madcarHP"};
// Columns where more means less for the player (targets and food): they must not grow.
bool IsSupplyColumn(int column) { return column == 6 || column == 9; }

template <class Row>
Violations KeysZeroToCount(const char* table) {
  // If all of 0 to count-1 are present among count unique keys, there is no room for any other
  // key. Keys 0, 1 and 3 give a count of 3 and a report for key 2. An empty table passes, so its
  // size needs a rule of its own.
  Violations v;
  const auto& dictionary = Row::GetDictionary();
  for (int k = 0; k < int(dictionary.size()); ++k) {
    if (!dictionary.contains(int16_t(k)))
      v.push_back(std::string(table) + " has no key " + std::to_string(k) +
                  " (keys must be 0..count-1)");
  }
  return v;
}

std::string At(int level) { return "level " + std::to_string(level); }

// The name becomes the test name, the text is printed on failure, and the check returns one line
// per violation; an empty list means the rule holds.
struct Rule {
  const char* name;
  const char* rule;
  std::function<Violations(const Shipped&)> check;
};

// The checks read the global lookups, so they work only inside a test whose fixture has loaded the
// tables. Most collect violations instead of stopping, so one run shows all the rows to correct.
// Several walk keys by count and lean on the rule that keys have no gaps.
const Rule kRules[] = {
    {"LoadsCleanlyWithUniqueKeys",
     "the file loads without errors or warnings; keys are unique in every table, so each lookup "
     "holds every row of its array",
     [](const Shipped& s) {
       Violations v;
       if (!s.loaded) v.push_back("the load failed");
       for (const auto& e : s.errors) v.push_back("error: " + e);
       for (const auto& w : s.warnings) v.push_back("warning: " + w);
       // Listed in the order of LookupSizes, because the two vectors are compared slot by slot. An
       // array of 26 rows with a lookup of 25 means a key was used twice.
       const std::vector<size_t> arrays = {
           s.set.SkinLists.size(),           s.set.MapInfors.size(),
           s.set.StatUpgrades.size(),        s.set.MutateUpgrades.size(),
           s.set.Objectives.size(),          s.set.LevelRequirements.size(),
           s.set.LevelMultiplyValues.size(), s.set.DifficultyMultiplyValues.size(),
           s.set.LevelRewards.size()};
       if (arrays != LookupSizes()) v.push_back("a lookup lost rows (duplicate key)");
       return v;
     }},
    {"WalkedTablesHaveKeysWithoutGaps",
     "LevelRequirementSheet, SkinListSheet, MutateUpgradeSheet and StatUpgradeSheet keys are "
     "exactly 0, 1, 2, ...",
     [](const Shipped&) {
       Violations v;
       for (auto part : {KeysZeroToCount<LevelRequirementSheet>("LevelRequirements"),
                         KeysZeroToCount<SkinListSheet>("SkinLists"),
                         KeysZeroToCount<MutateUpgradeSheet>("MutateUpgrades"),
                         KeysZeroToCount<StatUpgradeSheet>("StatUpgrades")}) {
         v.insert(v.end(), part.begin(), part.end());
       }
       return v;
     }},
    {"TwentyLevelsWithValuesAndRewards",
     "20 levels, ids 0 to 19; LevelMultiplyValueSheet and LevelRewardSheet have a row for each",
     [](const Shipped&) {
       Violations v;
       // The exact count together with ids 0 to 19 below rules out stray levels. Value and reward
       // tables are only required to cover these ids and may hold more.
       if (LevelRequirementSheet::GetDictionary().size() != kLevels)
         v.push_back("LevelRequirements has " +
                     std::to_string(LevelRequirementSheet::GetDictionary().size()) + " rows");
       for (int l = 0; l < kLevels; ++l) {
         const int16_t id = int16_t(l);
         // Asks the dictionary directly, since Get on a missing key would log an error and return
         // a neutral row, hiding the gap.
         if (!LevelRequirementSheet::GetDictionary().contains(id))
           v.push_back(At(l) + ": no requirement row");
         if (!LevelMultiplyValueSheet::GetDictionary().contains(id))
           v.push_back(At(l) + ": no value row");
         if (!LevelRewardSheet::GetDictionary().contains(id))
           v.push_back(At(l) + ": no reward row");
       }
       return v;
     }},
    {"ThreeDifficultiesAndTwoMaps",
     "DifficultyMultiplyValueSheet has rows 0, 1, 2; MapInforSheet has rows 0 and 1 with names",
     [](const Shipped&) {
       Violations v;
       for (int16_t d : {0, 1, 2})
         if (!DifficultyMultiplyValueSheet::GetDictionary().contains(d))
           v.push_back("no difficulty row " + std::to_string(d));
       for (int16_t m : {0, 1}) {
         // Presence comes first, so the name is read only from a row that exists.
         if (!MapInforSheet::GetDictionary().contains(m))
           v.push_back("no map row " + std::to_string(m));
         else if (MapInforSheet::Get(m).name.empty())
           v.push_back("map " + std::to_string(m) + " has no name");
       }
       return v;
     }},
    {"ObjectiveForEveryMissionUsed",
     "every level's mission is a known kind (0 to 5) with an ObjectiveSheet row whose name "
     "carries the XX placeholder",
     [](const Shipped&) {
       Violations v;
       for (const auto& [id, row] : LevelRequirementSheet::GetDictionary()) {
         const int16_t m = row->idMisison;
         // The three tests build on each other: the kind must be known before its row is looked
         // up, and the row must exist before its name is searched. Only the first failure is
         // reported for a level.
         if (m < KILL_HUMAN || m > BLOWN_PLANE)
           v.push_back(At(id) + ": unknown mission " + std::to_string(m));
         else if (!ObjectiveSheet::GetDictionary().contains(m))
           v.push_back(At(id) + ": no objective row " + std::to_string(m));
         else if (ObjectiveSheet::Get(m).name.find("XX") == std::string::npos)
           v.push_back("objective " + std::to_string(m) + " name has no XX");
       }
       return v;
     }},
    {"MissionPointLevelsAreNineAndNineteen",
     "level 9 (tenth of map 1) releases zombies through the escape trucks, level 19 (tenth of "
     "map 2) shoots planes with the cannons; no other level plays a mission-point mission",
     [](const Shipped&) {
       Violations v;
       for (int l = 0; l < kLevels; ++l) {
         const int16_t m = LevelRequirementSheet::Get(int16_t(l)).idMisison;
         // The mission this level must play, or -1 for an ordinary one. Level 9 wants 4 and level
         // 19 wants 5; level 10 gets -1 and may play anything up to 3.
         const int16_t want = l == 9 ? REALSE_ZOMBIE : l == 19 ? BLOWN_PLANE : -1;
         if (want >= 0 && m != want) v.push_back(At(l) + " plays " + std::to_string(m));
         if (want < 0 && m > DESTROY_BUILDING)
           v.push_back(At(l) + " plays mission-point mission " + std::to_string(m));
       }
       return v;
     }},
    {"KillingMissionsAreMixed",
     "each map uses all four killing missions and no two neighbouring levels share one",
     [](const Shipped&) {
       Violations v;
       for (int map = 0; map < 2; ++map) {
         std::set<int16_t> kinds;
         // Covers levels 0 to 8 or 10 to 18. The tenth level of each map is left out because it
         // plays a mission-point mission, which would make the set comparison fail.
         for (int l = 10 * map; l < 10 * map + 9; ++l)
           kinds.insert(LevelRequirementSheet::Get(int16_t(l)).idMisison);
         if (kinds !=
             std::set<int16_t>{KILL_HUMAN, KILL_SOLDIER, DESTROY_VEHICLE, DESTROY_BUILDING})
           v.push_back("map " + std::to_string(map) + " does not use all four killing missions");
       }
       // Runs across the map border as well, so level 10 is compared with level 9.
       for (int l = 1; l < kLevels; ++l)
         if (LevelRequirementSheet::Get(int16_t(l)).idMisison ==
             LevelRequirementSheet::Get(int16_t(l - 1)).idMisison)
           v.push_back(At(l) + " repeats the mission of the level before");
       return v;
     }},
    {"RequirementsGrowWithDifficulty",
     "0 < easyRequire < normalRequire < hardRequire on every level",
     [](const Shipped&) {
       Violations v;
       // Strict at each step: equal requirements on two difficulties are a violation, and so is a
       // requirement of 0 on Easy.
       for (const auto& [id, r] : LevelRequirementSheet::GetDictionary())
         if (!(0 < r->easyRequire && r->easyRequire < r->normalRequire &&
               r->normalRequire < r->hardRequire))
           v.push_back(At(id) + ": requirements " + std::to_string(r->easyRequire) + "/" +
                       std::to_string(r->normalRequire) + "/" + std::to_string(r->hardRequire));
       return v;
     }},
    {"StatMaximaAreTwentyToTwentyFive",
     "every stat has a -1 cost marking its maximum at a level from 20 to 25; rows exist up to "
     "the highest maximum and no further; every step below a maximum costs brains",
     [](const Shipped&) {
       Violations v;
       int highest = 0;
       for (int stat = 0; stat < kStats; ++stat) {
         const int max = MaxLevel(stat);
         highest = std::max(highest, max);
         // A stat with no -1 cost comes back as 0 and is reported here too.
         if (max < 20 || max > 25)
           v.push_back(std::string(kStatNames[stat]) + " maximum " + std::to_string(max));
         // Stops before the maximum, whose own cost is the -1 marker. A price of 0 would make the
         // step free.
         for (int k = 0; k < max; ++k)
           if (Cost(StatUpgradeSheet::Get(int16_t(k)), stat) <= 0)
             v.push_back(std::string(kStatNames[stat]) + " step from " + std::to_string(k) +
                         " is not priced");
       }
       // Levels count from 0, so a highest maximum of 25 needs 26 rows.
       if (int(StatUpgradeSheet::GetDictionary().size()) != highest + 1)
         v.push_back("StatUpgrades has " +
                     std::to_string(StatUpgradeSheet::GetDictionary().size()) +
                     " rows for a highest maximum of " + std::to_string(highest));
       return v;
     }},
    {"StatsImproveAndPricesRiseWithLevel",
     "up to its maximum every stat gets better each step or stays (fire rate: fewer seconds), "
     "is clearly better at the maximum, and no step is cheaper than the one before",
     [](const Shipped&) {
       Violations v;
       for (int stat = 0; stat < kStats; ++stat) {
         const int max = MaxLevel(stat);
         const bool lowerIsBetter = stat == 4;
         // Values are compared up to and including the maximum.
         for (int k = 1; k <= max; ++k) {
           const float before = Value(StatUpgradeSheet::Get(int16_t(k - 1)), stat);
           const float now = Value(StatUpgradeSheet::Get(int16_t(k)), stat);
           // Equal values pass, so a stat may stay flat for a step; only a move in the wrong
           // direction is reported.
           if (lowerIsBetter ? now > before : now < before)
             v.push_back(std::string(kStatNames[stat]) + " gets worse at level " +
                         std::to_string(k));
           // Prices stop one level earlier: the -1 at the maximum would otherwise look cheaper
           // than the step before it.
           if (k < max && Cost(StatUpgradeSheet::Get(int16_t(k)), stat) <
                              Cost(StatUpgradeSheet::Get(int16_t(k - 1)), stat))
             v.push_back(std::string(kStatNames[stat]) + " step from " + std::to_string(k) +
                         " is cheaper than the one before");
         }
         const float first = Value(StatUpgradeSheet::Get(0), stat);
         const float last = Value(StatUpgradeSheet::Get(int16_t(max)), stat);
         // Needed beside the ratio below, which a fire rate that dropped to 0 seconds would pass.
         if (!(first > 0 && last > 0))
           v.push_back(std::string(kStatNames[stat]) + " has a value of 0 or below");
         // At least half as much again, or at most half the seconds for the fire rate: a stat
         // starting at 10 must reach 15, a delay of 2 seconds must come down to 1.
         if (lowerIsBetter ? !(last <= first * 0.5f) : !(last >= first * 1.5f))
           v.push_back(std::string(kStatNames[stat]) +
                       " barely changes from level 0 to its maximum");
       }
       return v;
     }},
    {"MutateLevelsEveryFiveBelowEveryMaximum",
     "mutate levels are 5, 10, 15, ... in key order, each below every stat's maximum, each "
     "with a gene price for all five stats",
     [](const Shipped&) {
       Violations v;
       int lowestMax = 1000;
       // The smallest of the five maxima sets the limit, since a mutate level applies to all
       // stats. The starting 1000 is just larger than any maximum allowed.
       for (int stat = 0; stat < kStats; ++stat) lowestMax = std::min(lowestMax, MaxLevel(stat));
       const int count = int(MutateUpgradeSheet::GetDictionary().size());
       if (count == 0) v.push_back("no mutate levels");
       for (int k = 0; k < count; ++k) {
         const MutateUpgradeSheet& row = MutateUpgradeSheet::Get(int16_t(k));
         // Row 0 must be level 5, row 1 level 10 and so on, which also fixes the key order.
         if (row.level != 5 * (k + 1))
           v.push_back("mutate row " + std::to_string(k) + " is level " +
                       std::to_string(row.level));
         // With a lowest maximum of 23, level 20 is accepted and 25 is not; a level equal to the
         // maximum is refused as well.
         if (row.level >= lowestMax)
           v.push_back("mutate level " + std::to_string(row.level) + " is not below every maximum");
         for (int stat = 0; stat < kStats; ++stat)
           if (GeneCost(row, stat) <= 0)
             v.push_back("mutate level " + std::to_string(row.level) + " has no gene price for " +
                         kStatNames[stat]);
       }
       // The other direction: no gap at the top. With a lowest maximum of 23, three rows are too
       // few because 5 * 4 = 20 still fits, while four are enough because 25 does not.
       if (count > 0 && 5 * (count + 1) < lowestMax)
         v.push_back("a mutate level is missing below the maxima");
       return v;
     }},
    {"SkinsAtLeastSixWithAFreeOne",
     "at least six skins with distinct names and prices of 0 or more, the first one free (it "
     "is selected on a first start)",
     [](const Shipped&) {
       Violations v;
       const auto& skins = SkinListSheet::GetDictionary();
       if (skins.size() < 6) v.push_back("only " + std::to_string(skins.size()) + " skins");
       if (SkinListSheet::Get(0).cost != 0) v.push_back("skin 0 is not free");
       std::set<std::string> names;
       for (const auto& [id, skin] : skins) {
         if (skin->cost < 0) v.push_back("skin " + std::to_string(id) + " has a negative price");
         // insert reports false when the name is already in the set, so a repeated name is charged
         // to the later skin in the walk.
         if (skin->skinName.empty() || !names.insert(skin->skinName).second)
           v.push_back("skin " + std::to_string(id) + " has an empty or repeated name");
       }
       return v;
     }},
    {"SkinArtResolvesInTheCatalogues",
     "every skin's imageName, meshName and iconName names an entry of the art catalogues",
     [](const Shipped& s) {
       Violations v;
       // Reported once here; otherwise empty catalogues would produce three lines for each skin.
       if (!s.artLoaded) return Violations{"content/data/art.json did not load"};
       for (const auto& [id, skin] : SkinListSheet::GetDictionary()) {
         // The lookup matches names exactly, so a difference in case between the two files counts
         // as missing.
         if (!s.art.scriptableSkinImg.GetSkinTexture(skin->imageName))
           v.push_back("no texture " + skin->imageName);
         if (!s.art.scriptableSkinMesh.GetSkinMesh(skin->meshName))
           v.push_back("no mesh " + skin->meshName);
         if (!s.art.scriptableIconImg.GetIconSprite(skin->iconName))
           v.push_back("no icon " + skin->iconName);
       }
       // One icon per gene kind is the minimum here; a further fallback icon is not demanded.
       if (s.art.scriptableIconGeneList.iconGeneList.size() < 5)
         v.push_back("fewer than five gene icons");
       return v;
     }},
    {"GeneTypeIsOneToFive", "every level's geneType is a gene kind from 1 to 5",
     [](const Shipped&) {
       Violations v;
       for (const auto& [id, r] : LevelRewardSheet::GetDictionary())
         if (r->geneType < 1 || r->geneType > 5)
           v.push_back(At(id) + ": geneType " + std::to_string(r->geneType));
       return v;
     }},
    {"RewardsGrowWithLevelAndDifficulty",
     "once-time and base brain rewards rise from level to level and from Easy to Normal to "
     "Hard; gene rewards are positive and never fall with the difficulty; replays can drop genes",
     [](const Shipped&) {
       Violations v;
       for (int l = 0; l < kLevels; ++l) {
         const LevelRewardSheet& r = LevelRewardSheet::Get(int16_t(l));
         // This order must match the vector built for the level before, because the two are
         // compared column by column.
         const std::vector<int16_t> brains = {
             r.easyBrain,           r.normalBrain,           r.hardBrain,
             r.baseBrainRewardEasy, r.baseBrainRewardNormal, r.baseBrainRewardHard};
         if (!(0 < r.easyBrain && r.easyBrain < r.normalBrain && r.normalBrain < r.hardBrain))
           v.push_back(At(l) + ": once-time brains do not rise with the difficulty");
         if (!(0 < r.baseBrainRewardEasy && r.baseBrainRewardEasy < r.baseBrainRewardNormal &&
               r.baseBrainRewardNormal < r.baseBrainRewardHard))
           v.push_back(At(l) + ": base brains do not rise with the difficulty");
         // Genes may stay equal between difficulties, unlike brains, which must rise strictly.
         if (!(0 < r.easyGene && r.easyGene <= r.normalGene && r.normalGene <= r.hardGene))
           v.push_back(At(l) + ": gene rewards fall with the difficulty or are 0");
         if (r.clearedGeneLimitation <= 0) v.push_back(At(l) + ": replays can drop no genes");
         // Level 0 has no predecessor, and asking for row -1 would log an error and compare with a
         // neutral row.
         if (l == 0) continue;
         const LevelRewardSheet& p = LevelRewardSheet::Get(int16_t(l - 1));
         const std::vector<int16_t> before = {
             p.easyBrain,           p.normalBrain,           p.hardBrain,
             p.baseBrainRewardEasy, p.baseBrainRewardNormal, p.baseBrainRewardHard};
         for (size_t c = 0; c < brains.size(); ++c)
           if (brains[c] <= before[c])
             v.push_back(At(l) + ": a brain reward does not grow over the level before");
       }
       return v;
     }},
    {"NormalAndHardAreHarder",
     "Easy factors are all 1; for every threat column Normal > Easy and Hard > Normal; the "
     "supply columns (cars, humans) never grow with the difficulty; all factors are positive",
     [](const Shipped&) {
       Violations v;
       // Rows 0, 1 and 2 are Easy, Normal and Hard.
       const auto e = Factors(DifficultyMultiplyValueSheet::Get(0));
       const auto n = Factors(DifficultyMultiplyValueSheet::Get(1));
       const auto h = Factors(DifficultyMultiplyValueSheet::Get(2));
       for (int c = 0; c < 13; ++c) {
         const std::string col = kFactorNames[c];
         // An exact comparison is fine, as a float holds 1 exactly. With Easy at 1, the level rows
         // can be read as the Easy values.
         if (e[c] != 1.0f) v.push_back("Easy " + col + " is not 1");
         if (!(n[c] > 0 && h[c] > 0)) v.push_back(col + " factor is 0 or below");
         // Supply columns may stay level or fall, so 1, 1, 0.8 passes. The others must rise at
         // both steps, so 1, 1, 1.5 is refused even though Hard is harder than Easy.
         if (IsSupplyColumn(c) ? (n[c] > e[c] || h[c] > n[c]) : !(n[c] > e[c] && h[c] > n[c]))
           v.push_back(col + " does not get harder from Easy to Normal to Hard");
       }
       return v;
     }},
    {"LevelValuesAreSane",
     "no level value is negative; every level has a time of at least a minute and a positive "
     "advert bonus; the same level time at every difficulty is a given",
     [](const Shipped&) {
       Violations v;
       for (const auto& [id, row] : LevelMultiplyValueSheet::GetDictionary()) {
         const auto b = Bases(*row);
         for (int c = 0; c < 13; ++c)
           if (b[c] < 0 || !std::isfinite(b[c]))
             v.push_back(At(id) + ": " + kFactorNames[c] + " is negative");
         if (row->gameTime < 60)
           v.push_back(At(id) + ": gameTime " + std::to_string(row->gameTime));
         if (row->adsBonusTime <= 0) v.push_back(At(id) + ": no advert bonus time");
         // Cars may go down to 0.5 because their hit points are doubled, which still leaves 1.
         if (row->soldierHP < 1 || row->houseHP < 1 || row->carHP < 0.5f || row->madcarHP < 0.5f)
           v.push_back(At(id) + ": a target would have no hit points");
       }
       return v;
     }},
    {"OnceTimeGenesPayEveryMutateStep",
     "for each stat, the once-time genes of the levels paying its gene kind, at all three "
     "difficulties, cover all of its mutate prices (fire-rate genes come from nowhere else), "
     "and the Easy genes alone cover the first two",
     [](const Shipped&) {
       Violations v;
       for (int stat = 0; stat < kStats; ++stat) {
         // Plain ints, since the sums over all levels may exceed the 16 bits of a single row.
         int supply = 0, easySupply = 0, need = 0, needFirstTwo = 0;
         for (const auto& [id, r] : LevelRewardSheet::GetDictionary())
           if (r->geneType == stat + 1) {
             // A level pays its once-time genes separately for each difficulty, so a full clear
             // yields the sum of all three.
             supply += r->easyGene + r->normalGene + r->hardGene;
             easySupply += r->easyGene;
           }
         for (int k = 0; k < int(MutateUpgradeSheet::GetDictionary().size()); ++k) {
           need += GeneCost(MutateUpgradeSheet::Get(int16_t(k)), stat);
           // Rows 0 and 1, the mutate steps at levels 5 and 10.
           if (k < 2) needFirstTwo += GeneCost(MutateUpgradeSheet::Get(int16_t(k)), stat);
         }
         // The total must cover the total: with 40 + 60 + 80 = 180 genes needed, a supply of 179
         // is a violation.
         if (supply < need)
           v.push_back(std::string(kStatNames[stat]) + ": " + std::to_string(supply) +
                       " genes for " + std::to_string(need));
         if (easySupply < needFirstTwo)
           v.push_back(std::string(kStatNames[stat]) + ": Easy pays " + std::to_string(easySupply) +
                       " of " + std::to_string(needFirstTwo));
       }
       return v;
     }},
    {"FirstEasyRunIsWinnable",
     "level 0 asks the new player only to eat humans: at Easy no soldiers, meteors or police "
     "cars, humans around in numbers, and time for the requirement at one human every 3 s",
     [](const Shipped&) {
       Violations v;
       const LevelRequirementSheet& r = LevelRequirementSheet::Get(0);
       const LevelMultiplyValueSheet& l = LevelMultiplyValueSheet::Get(0);
       const DifficultyMultiplyValueSheet& e = DifficultyMultiplyValueSheet::Get(0);
       if (r.idMisison != KILL_HUMAN) v.push_back("level 0 is not a kill-humans level");
       // The spawn rate in play is the level value times the difficulty factor. As Easy factors
       // are 1, the level value itself has to be 0 here and in the next two checks.
       if (l.spawnSoldierRate * e.spawnSoldierRate != 0) v.push_back("soldiers on level 0");
       if (l.spawnRocketRate * e.spawnRocketRate != 0) v.push_back("meteors on level 0");
       if (l.spawnMadCar * e.spawnMadCar != 0) v.push_back("police cars on level 0");
       // Cut to a whole number before comparing, so a product of 14.9 counts as 14 and fails.
       if (std::trunc(l.spawnHumanRate * e.spawnHumanRate) < 15)
         v.push_back("fewer than 15 humans on level 0");
       // Three seconds per human: a requirement of 20 needs a level time of at least 60.
       if (r.easyRequire * 3 > l.gameTime)
         v.push_back("level 0 Easy needs more than one human every 3 s");
       return v;
     }},
    {"StartingHordeCopesWithTheFirstMap",
     "with no upgrades, a zombie survives one hit of a soldier, police car or meteor on the "
     "first levels at Easy, and a throw split five ways still hurts a soldier",
     [](const Shipped&) {
       Violations v;
       const StatUpgradeSheet& start = StatUpgradeSheet::Get(0);
       const DifficultyMultiplyValueSheet& e = DifficultyMultiplyValueSheet::Get(0);
       // The first four levels stand for the beginning of the map, played without any upgrade.
       for (int l = 0; l < 4; ++l) {
         const LevelMultiplyValueSheet& row = LevelMultiplyValueSheet::Get(int16_t(l));
         const int soldier = int(std::floor(row.soldierDamage * e.soldierDamage));
         // Doubled before the fraction is dropped: 3.7 gives 7, not 6. The meteor below is worked
         // out the same way, while soldier damage is not doubled.
         const int police = int(2 * (row.madcarDamage * e.madcarDamage));
         const int meteor = int(2 * (row.rocketDamage * e.rocketDamage));
         // The strongest of the three decides. Damage equal to the health already kills, so it
         // counts as a violation.
         if (std::max({soldier, police, meteor}) >= start.health)
           v.push_back(At(l) + ": a starting zombie dies of one hit");
       }
       // A five-way throw keeps 0.4 of its damage per soldier, cut to a whole number: 3 gives 1
       // and passes, 2 gives 0 and fails.
       if (int(start.throwDamage * 0.4f) < 1)
         v.push_back("a five-way throw does no damage to soldiers");
       return v;
     }},
    {"LaterLevelsNeedUpgrades",
     "on the last levels at Easy the starting stats fall clearly short: a starting throw needs "
     "five or more hits for a small house or a car, and one soldier hit kills a starting zombie",
     [](const Shipped&) {
       Violations v;
       const StatUpgradeSheet& start = StatUpgradeSheet::Get(0);
       // The last three levels, 17 to 19. House and car use the plain level values, which are the
       // Easy ones because the Easy factors are 1.
       for (int l = 17; l < kLevels; ++l) {
         const LevelMultiplyValueSheet& row = LevelMultiplyValueSheet::Get(int16_t(l));
         const float house = std::floor(row.houseHP * 1);  // a level-1 house
         const float car = row.carHP * 2;                  // a car's hit-point factor is 2
         // With a starting throw of 10, 50 hit points pass, since they take five full throws, and
         // 49 do not.
         if (house < 5 * start.throwDamage) v.push_back(At(l) + ": houses fall to starting throws");
         if (car < 5 * start.throwDamage) v.push_back(At(l) + ": cars fall to starting throws");
         // This part takes its factor from row 2, Hard. A rounded-down hit equal to the starting
         // health is enough to pass.
         if (std::floor(row.soldierDamage * DifficultyMultiplyValueSheet::Get(2).soldierDamage) <
             start.health)
           v.push_back(At(l) + ": Hard soldiers do not threaten a starting zombie");
       }
       return v;
     }},
};

// Shows the rule's name in GoogleTest's output in place of the raw bytes of the struct.
void PrintTo(const Rule& rule, std::ostream* os) { *os << rule.name; }

// Loads both files again for each rule, because the base fixture empties the lookups after every
// test.
class ShippedTables : public DataTablesTest, public ::testing::WithParamInterface<Rule> {
 protected:
  void SetUp() override {
    // Has to come first: it clears the lookups and installs the sink, without which the keys could
    // clash with old rows and the load's messages would be missed.
    DataTablesTest::SetUp();
    shipped.loaded = Deserializer::LoadFromFile(kTablesPath, shipped.set);
    // Copied before the art file is read, so the clean-load rule sees only messages about the
    // tables; trouble with the art shows in artLoaded.
    shipped.errors = errors;
    shipped.warnings = warnings;
    shipped.artLoaded = ArtCatalogueReader::ReadFile(kArtPath, shipped.art);
  }
  Shipped shipped;
};

TEST_P(ShippedTables, FollowRule) {
  // No stop on a failed load: the first rule reports it, the others check what did load.
  const Violations violations = GetParam().check(shipped);
  std::string report;
  // Each violation goes on a line of its own below the rule text.
  for (const std::string& line : violations) report += "\n  " + line;
  // A single expectation carries the whole list, so one failure shows all broken rows together.
  EXPECT_TRUE(violations.empty()) << "Rule: " << GetParam().rule << report;
}

// Turns each rule into a separately named test that can be filtered by its name, which therefore
// must be unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Rules, ShippedTables, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
