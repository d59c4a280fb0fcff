// Reading the data-table file: every field lands in its column, and every kind of bad file
// is reported and loads nothing.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "DataTestSupport.h"
#include "engine/core/Json.h"
#include "game/data/SerializableSetReader.h"

using engine::Json;

namespace {

// One row per table; every number distinct so a field read into the wrong column shows.
const char* const kOneRowEach = R"({
  "formatVersion": 1,
  "SkinLists": [{"id": 0, "skinName": "Classic", "imageName": "tex_a", "meshName": "mesh_a",
                 "iconName": "icon_a", "cost": 301}],
  "MapInfors": [{"id": 1, "name": "Town", "description": "Quiet"}],
  "StatUpgrades": [{"level": 2, "throwDamage": 3, "throwDamageCost": 4, "speed": 5.5,
                    "speedCost": 6, "health": 7, "healthCost": 8, "bounce": 9, "bounceCost": 10,
                    "fireRate": 11.5, "fireRateCost": -1}],
  "MutateUpgrades": [{"id": 3, "level": 12, "geneDamageCost": 13, "geneSpeedCost": 14,
                      "geneHPCost": 15, "geneBounceCost": 16, "geneFirerateCost": 17}],
  "Objectives": [{"id": 4, "name": "Kill XX humans", "description": "Eat XX"}],
  "LevelRequirements": [{"idLevel": 5, "idMisison": 2, "easyRequire": 18, "normalRequire": 19,
                         "hardRequire": 20}],
  "LevelMultiplyValues": [{"idLevel": 6, "soldierHP": 1.25, "soldierSpeed": 2.25,
                           "soldierDamage": 3.25, "spawnRocketRate": 4.25, "houseHP": 5.25,
                           "carHP": 6.25, "spawnCarRate": 7.25, "spawnMadCar": 8.25,
                           "spawnSoldierRate": 9.25, "spawnHumanRate": 10.25, "gameTime": 121,
                           "adsBonusTime": 31, "madcarDamage": 11.25, "rocketDamage": 12.25,
                           "madcarHP": 13.25}],
  "DifficultyMultiplyValues": [{"idDifficulty": 2, "soldierHP": 1.5, "soldierSpeed": 2.5,
                                "soldierDamage": 3.5, "spawnRocketRate": 4.5, "houseHP": 5.5,
                                "carHP": 6.5, "spawnCarRate": 7.5, "spawnMadCar": 8.5,
                                "spawnSoldierRate": 9.5, "spawnHumanRate": 10.5,
                                "madcarDamage": 11.5, "rocketDamage": 12.5, "madcarHP": 13}],
  "LevelRewards": [{"idLevel": 7, "easyBrain": 21, "normalBrain": 22, "hardBrain": 23,
                    "easyGene": 24, "normalGene": 25, "hardGene": 26, "geneType": 3,
                    "clearedGeneLimitation": 27, "baseBrainRewardEasy": 28,
                    "baseBrainRewardNormal": 29, "baseBrainRewardHard": -32768}]
})";

}  // namespace

// Loads one row per table from text and reads it back through the lookups. A missing key would
// give a neutral row of defaults rather than a crash, so a row filed under the wrong key shows up
// here as wrong values.
TEST_F(DataTablesTest, EveryFieldOfTheFileLandsInItsColumn) {
  SerializableSet set;
  ASSERT_TRUE(Deserializer::LoadFromText(kOneRowEach, "one-row-each", set));
  EXPECT_TRUE(errors.empty());
  // No warnings means the reader knows each member named in the sample text.
  EXPECT_TRUE(warnings.empty());

  const SkinListSheet& skin = SkinListSheet::Get(0);
  EXPECT_EQ(skin.skinName, "Classic");
  EXPECT_EQ(skin.imageName, "tex_a");
  EXPECT_EQ(skin.meshName, "mesh_a");
  EXPECT_EQ(skin.iconName, "icon_a");
  EXPECT_EQ(skin.cost, 301);

  EXPECT_EQ(MapInforSheet::Get(1).name, "Town");
  EXPECT_EQ(MapInforSheet::Get(1).description, "Quiet");

  const StatUpgradeSheet& stat = StatUpgradeSheet::Get(2);
  EXPECT_EQ(stat.throwDamage, 3);
  EXPECT_EQ(stat.throwDamageCost, 4);
  // The fractions in the sample are halves and quarters, which a float holds exactly, so the
  // comparison does not hide a rounding error.
  EXPECT_FLOAT_EQ(stat.speed, 5.5f);
  EXPECT_EQ(stat.speedCost, 6);
  EXPECT_EQ(stat.health, 7);
  EXPECT_EQ(stat.healthCost, 8);
  EXPECT_EQ(stat.bounce, 9);
  EXPECT_EQ(stat.bounceCost, 10);
  EXPECT_FLOAT_EQ(stat.fireRate, 11.5f);
  // A cost of -1 has to pass the reader unchanged, since it marks the level at which a stat has no
  // further step.
  EXPECT_EQ(stat.fireRateCost, -1);

  const MutateUpgradeSheet& mutate = MutateUpgradeSheet::Get(3);
  EXPECT_EQ(mutate.level, 12);
  EXPECT_EQ(mutate.geneDamageCost, 13);
  EXPECT_EQ(mutate.geneSpeedCost, 14);
  EXPECT_EQ(mutate.geneHPCost, 15);
  EXPECT_EQ(mutate.geneBounceCost, 16);
  EXPECT_EQ(mutate.geneFirerateCost, 17);

  EXPECT_EQ(ObjectiveSheet::Get(4).name, "Kill XX humans");
  EXPECT_EQ(ObjectiveSheet::Get(4).description, "Eat XX");

  const LevelRequirementSheet& requirement = LevelRequirementSheet::Get(5);
  EXPECT_EQ(requirement.idMisison, 2);
  EXPECT_EQ(requirement.easyRequire, 18);
  EXPECT_EQ(requirement.normalRequire, 19);
  EXPECT_EQ(requirement.hardRequire, 20);

  // Level rows use quarters and difficulty rows use halves for columns of the same name: soldierHP
  // is 1.25 here and 1.5 there. Rows that ended up in each other's table would be noticed.
  const LevelMultiplyValueSheet& values = LevelMultiplyValueSheet::Get(6);
  EXPECT_FLOAT_EQ(values.soldierHP, 1.25f);
  EXPECT_FLOAT_EQ(values.soldierSpeed, 2.25f);
  EXPECT_FLOAT_EQ(values.soldierDamage, 3.25f);
  EXPECT_FLOAT_EQ(values.spawnRocketRate, 4.25f);
  EXPECT_FLOAT_EQ(values.houseHP, 5.25f);
  EXPECT_FLOAT_EQ(values.carHP, 6.25f);
  EXPECT_FLOAT_EQ(values.spawnCarRate, 7.25f);
  EXPECT_FLOAT_EQ(values.spawnMadCar, 8.25f);
  EXPECT_FLOAT_EQ(values.spawnSoldierRate, 9.25f);
  EXPECT_FLOAT_EQ(values.spawnHumanRate, 10.25f);
  EXPECT_EQ(values.gameTime, 121);
  EXPECT_EQ(values.adsBonusTime, 31);
  EXPECT_FLOAT_EQ(values.madcarDamage, 11.25f);
  EXPECT_FLOAT_EQ(values.rocketDamage, 12.25f);
  EXPECT_FLOAT_EQ(values.madcarHP, 13.25f);

  const DifficultyMultiplyValueSheet& factors = DifficultyMultiplyValueSheet::Get(2);
  EXPECT_FLOAT_EQ(factors.soldierHP, 1.5f);
  EXPECT_FLOAT_EQ(factors.soldierSpeed, 2.5f);
  EXPECT_FLOAT_EQ(factors.soldierDamage, 3.5f);
  EXPECT_FLOAT_EQ(factors.spawnRocketRate, 4.5f);
  EXPECT_FLOAT_EQ(factors.houseHP, 5.5f);
  EXPECT_FLOAT_EQ(factors.carHP, 6.5f);
  EXPECT_FLOAT_EQ(factors.spawnCarRate, 7.5f);
  EXPECT_FLOAT_EQ(factors.spawnMadCar, 8.5f);
  EXPECT_FLOAT_EQ(factors.spawnSoldierRate, 9.5f);
  EXPECT_FLOAT_EQ(factors.spawnHumanRate, 10.5f);
  EXPECT_FLOAT_EQ(factors.madcarDamage, 11.5f);
  EXPECT_FLOAT_EQ(factors.rocketDamage, 12.5f);
  EXPECT_FLOAT_EQ(factors.madcarHP, 13.0f);  // an integer is a valid float

  const LevelRewardSheet& reward = LevelRewardSheet::Get(7);
  EXPECT_EQ(reward.easyBrain, 21);
  EXPECT_EQ(reward.normalBrain, 22);
  EXPECT_EQ(reward.hardBrain, 23);
  EXPECT_EQ(reward.easyGene, 24);
  EXPECT_EQ(reward.normalGene, 25);
  EXPECT_EQ(reward.hardGene, 26);
  EXPECT_EQ(reward.geneType, 3);
  EXPECT_EQ(reward.clearedGeneLimitation, 27);
  EXPECT_EQ(reward.baseBrainRewardEasy, 28);
  EXPECT_EQ(reward.baseBrainRewardNormal, 29);
  // The smallest 16-bit value is still accepted; -32769 is among the refused texts below.
  EXPECT_EQ(reward.baseBrainRewardHard, -32768);
}

// Adds one unknown member at the top level and one inside a row. Neither stops the load, so a file
// may carry notes, but each is reported in case it is a misspelt column.
TEST_F(DataTablesTest, UnknownMembersAreWarnedAboutAndSkipped) {
  Json doc = Json::parse(kOneRowEach);
  doc["Comments"] = "authoring notes";
  doc["SkinLists"][0]["rarity"] = 3;
  SerializableSet set;
  ASSERT_TRUE(Deserializer::LoadFromText(doc.dump(), "extra-members", set));
  EXPECT_TRUE(errors.empty());
  // One warning per unknown member. The order is fixed as well: the one in the row comes before
  // the one at the top level, although the latter was added first.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("SkinLists[0]"), std::string::npos);
  EXPECT_NE(warnings[0].find("rarity"), std::string::npos);
  EXPECT_NE(warnings[1].find("Comments"), std::string::npos);
}

// The text is a function, so the document is parsed and edited when its case runs, not while the
// static table below is being initialised.
struct BadText {
  const char* name;
  std::function<std::string()> text;
  const char* reason;  // expected in the error line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadText.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the shared fixture, so each bad text starts with empty lookups and empty
// error lists.
class BadTablesText : public DataTablesTest, public ::testing::WithParamInterface<BadText> {};

// Starts from a fresh parse of the valid text, which keeps the cases independent of each other.
std::string Edited(const std::function<void(Json&)>& edit) {
  Json doc = Json::parse(kOneRowEach);
  edit(doc);
  return doc.dump();
}

// One defect per entry, working inwards from the version and the syntax to tables, rows and single
// fields. The number cases sit at the type limits: 40000 exceeds 32767, -32769 is one below the
// minimum, 2.5 has a fraction, and 1e300 fits a double but not a float, whose largest value is
// about 3.4e38. A version written as the text "1" is refused too.
const BadText kBadTexts[] = {
    {"UnknownVersion", [] { return Edited([](Json& d) { d["formatVersion"] = 2; }); },
     "unknown format version 2 (this build reads version 1)"},
    {"NoVersion", [] { return Edited([](Json& d) { d.erase("formatVersion"); }); },
     "no \"formatVersion\""},
    {"VersionNotAnInteger", [] { return Edited([](Json& d) { d["formatVersion"] = "1"; }); },
     "\"formatVersion\" must be an integer"},
    {"SyntaxError", [] { return std::string(R"({"formatVersion": 1, "SkinLists": [)"); },
     "malformed JSON"},
    {"EmptyText", [] { return std::string(); }, "malformed JSON"},
    {"TopLevelNotAnObject", [] { return std::string("[1, 2]"); }, "must be a JSON object"},
    {"MissingTable", [] { return Edited([](Json& d) { d.erase("LevelRewards"); }); },
     "missing table \"LevelRewards\""},
    {"TableNotAnArray", [] { return Edited([](Json& d) { d["Objectives"] = Json::object(); }); },
     "table \"Objectives\" must be an array"},
    {"NullRow", [] { return Edited([](Json& d) { d["LevelRequirements"][0] = nullptr; }); },
     "LevelRequirements[0]: a row must be an object"},
    {"MissingField", [] { return Edited([](Json& d) { d["StatUpgrades"][0].erase("speed"); }); },
     "StatUpgrades[0]: missing field \"speed\""},
    {"ShortTooLarge", [] { return Edited([](Json& d) { d["SkinLists"][0]["cost"] = 40000; }); },
     "SkinLists[0].cost: expected an integer from -32768 to 32767, found 40000"},
    {"ShortTooSmall",
     [] { return Edited([](Json& d) { d["LevelRewards"][0]["hardGene"] = -32769; }); },
     "LevelRewards[0].hardGene: expected an integer"},
    {"FractionInAShort",
     [] { return Edited([](Json& d) { d["LevelRequirements"][0]["easyRequire"] = 2.5; }); },
     "LevelRequirements[0].easyRequire: expected an integer"},
    {"TextInAFloat",
     [] { return Edited([](Json& d) { d["LevelMultiplyValues"][0]["houseHP"] = "high"; }); },
     "LevelMultiplyValues[0].houseHP: expected a number"},
    {"FloatOutOfRange",
     [] { return Edited([](Json& d) { d["DifficultyMultiplyValues"][0]["carHP"] = 1e300; }); },
     "DifficultyMultiplyValues[0].carHP: expected a number in the range of a float"},
    {"NumberInAText", [] { return Edited([](Json& d) { d["MapInfors"][0]["name"] = 5; }); },
     "MapInfors[0].name: expected a string"},
};

TEST_P(BadTablesText, IsReportedAndLoadsNothing) {
  SerializableSet set = MakeSmallSet();  // whatever the set held is dropped
  EXPECT_FALSE(Deserializer::LoadFromText(GetParam().text(), "bad.json", set));
  // The set came in with 20 rows, eight tables of two and one of four, so a count of 0 proves it
  // was emptied and not merely left unfilled.
  EXPECT_EQ(set.RowCount(), 0u);
  EXPECT_EQ(LookupSizes(), NoRows());
  // One defect must give exactly one error line, without follow-up messages. The check is fatal
  // because the next one prints errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(ErrorMentions({"bad.json", GetParam().reason})) << errors[0];
}

// Uses the case name as the test name, so names must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, BadTablesText, ::testing::ValuesIn(kBadTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataTablesTest, MissingOrUnreadableFileIsReportedWithItsPath) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time from sharing, and deleting, one
  // directory.
  const fs::path dir =
      fs::temp_directory_path() / ("horde-data-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string missing = (dir / "nope.json").string();
  const std::string empty = (dir / "empty.json").string();
  // Opening for output and closing at once leaves a file of zero bytes, which must fail in the
  // parser just like an empty text.
  std::ofstream(empty).close();

  struct Case {
    std::string path;
    const char* reason;
  };
  // The first path is never created, the second is the directory itself, and the third exists but
  // is empty.
  for (const Case& c : {Case{missing, "file not found"}, Case{dir.string(), "not a regular file"},
                        Case{empty, "malformed JSON"}}) {
    // Needed for the search below: the directory path is a prefix of the other two, so a line left
    // from the first case could match the path in the second.
    errors.clear();
    SerializableSet set;
    EXPECT_FALSE(Deserializer::LoadFromFile(c.path, set)) << c.path;
    EXPECT_EQ(set.RowCount(), 0u);
    EXPECT_EQ(LookupSizes(), NoRows());
    EXPECT_TRUE(ErrorMentions({c.path, c.reason})) << c.path;
  }
  // The loop uses only non-fatal checks, so a failing case still reaches this cleanup.
  fs::remove_all(dir);
}

// Reading finishes before the lookups are touched, so text that cannot be read costs nothing
// already loaded. A duplicate key differs: it is found during the load itself and leaves the
// earlier tables filled.
TEST_F(DataTablesTest, FailedFileLoadLeavesEarlierTablesAlone) {
  SerializableSet good;
  ASSERT_TRUE(Deserializer::LoadFromText(kOneRowEach, "good", good));
  SerializableSet bad;
  EXPECT_FALSE(Deserializer::LoadFromText("{", "bad", bad));
  // Nine lookups with one row each, as the good text left them.
  EXPECT_EQ(LookupSizes(), (std::vector<size_t>(9, 1)));
  // The same object, not an equal one: the lookup still shares the row with the first set.
  EXPECT_EQ(&LevelRewardSheet::Get(7), good.LevelRewards[0].get());
}
