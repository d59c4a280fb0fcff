// The shipped tables with one planted fault each: the load refuses them with one message that
// names the table, the row and the field, and loads nothing.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "DataTestSupport.h"
#include "engine/core/Json.h"

using engine::Json;

namespace {

const char* const kShipped = HORDE_SOURCE_DIR "/content/data/tables.json";

// Reads and parses the file anew on each call, so a fault planted in one case can't carry over
// into the next.
Json ShippedTables() {
  std::ifstream in(kShipped);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

class TableRulesTest : public DataTablesTest {
 protected:
  void SetUp() override {
    DataTablesTest::SetUp();
    // The process id and the test name together keep directories apart when several test processes
    // run at once, so none overwrites another's tables.json.
    dir = std::filesystem::temp_directory_path() /
          ("horde-rules-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    DataTablesTest::TearDown();
  }
  // Loads `text` from a file as the game does.
  bool LoadText(const std::string& text) {
    const std::string path = (dir / "tables.json").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFromFile opens it. A named stream would still hold buffered text at that
    // point.
    std::ofstream(path) << text;
    // A new set for each load, so a row count of zero after a refusal speaks for this load alone.
    SerializableSet set;
    const bool ok = Deserializer::LoadFromFile(path, set);
    if (!ok) {
      EXPECT_EQ(set.RowCount(), 0u);
    }
    return ok;
  }
  std::filesystem::path dir;
};

}  // namespace

TEST_F(TableRulesTest, NonsenseInTheTablesIsRefusedNamingTableRowAndField) {
  struct Case {
    const char* name;
    // Edits the parsed tables in place before they are written out; each string in `says` must
    // then occur somewhere in the one error message.
    std::function<void(Json&)> plant;
    std::vector<std::string> says;
  };
  // Row numbers in the messages count from zero: planting -5 in element 3 of LevelMultiplyValues
  // must give "LevelMultiplyValues[3]". An erased entry leaves no row to point at, so those cases
  // expect the missing level or difficulty number instead.
  const Case cases[] = {
      {"negative game time",
       [](Json& t) { t["LevelMultiplyValues"][3]["gameTime"] = -5; },
       {"LevelMultiplyValues[3]", "gameTime", "-5"}},
      {"empty level table",
       [](Json& t) { t["LevelRequirements"] = Json::array(); },
       {"LevelRequirements", "empty"}},
      {"empty upgrade table",
       [](Json& t) { t["StatUpgrades"] = Json::array(); },
       {"StatUpgrades", "empty"}},
      {"empty difficulty table",
       [](Json& t) { t["DifficultyMultiplyValues"] = Json::array(); },
       {"DifficultyMultiplyValues", "empty"}},
      {"duplicate skin id",
       [](Json& t) { t["SkinLists"][3]["id"] = 2; },
       {"SkinLists[3]", "id", "duplicate"}},
      {"gap in the level ids",
       [](Json& t) { t["LevelRequirements"][19]["idLevel"] = 25; },
       {"LevelRequirements[19]", "idLevel"}},
      {"mission id out of range",
       [](Json& t) { t["LevelRequirements"][2]["idMisison"] = 9; },
       {"LevelRequirements[2]", "idMisison", "9"}},
      {"negative requirement",
       [](Json& t) { t["LevelRequirements"][4]["hardRequire"] = -1; },
       {"LevelRequirements[4]", "hardRequire"}},
      {"cost below -1",
       [](Json& t) { t["StatUpgrades"][2]["speedCost"] = -7; },
       {"StatUpgrades[2]", "speedCost", "-7"}},
      {"negative skin cost",
       [](Json& t) { t["SkinLists"][1]["cost"] = -300; },
       {"SkinLists[1]", "cost"}},
      {"gene type out of range",
       [](Json& t) { t["LevelRewards"][5]["geneType"] = 6; },
       {"LevelRewards[5]", "geneType"}},
      {"level without rewards",
       [](Json& t) { t["LevelRewards"].erase(7); },
       {"LevelRewards", "level 7"}},
      {"missing difficulty",
       [](Json& t) { t["DifficultyMultiplyValues"].erase(2); },
       {"DifficultyMultiplyValues", "difficulty 2"}},
      {"mutate level at a maximum",
       [](Json& t) { t["MutateUpgrades"][0]["level"] = 200; },
       {"MutateUpgrades[0]", "level", "200"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json tables = ShippedTables();
    c.plant(tables);
    // Messages from the previous case must go first, or the count of exactly one below would fail.
    errors.clear();
    EXPECT_FALSE(LoadText(tables.dump()));
    EXPECT_EQ(LookupSizes(), NoRows());
    // ASSERT rather than EXPECT, because the loop below reads errors[0], which must exist. A
    // failure here ends the whole test, so later cases don't run.
    ASSERT_EQ(errors.size(), 1u) << "one clear message";
    for (const std::string& word : c.says)
      EXPECT_NE(errors[0].find(word), std::string::npos) << errors[0] << " lacks " << word;
  }
  // The control: unchanged tables take the same dump and reload and must pass, which shows that
  // the refusals above come from the planted faults and not from the round trip.
  errors.clear();
  EXPECT_TRUE(LoadText(ShippedTables().dump())) << "the shipped tables keep to every rule";
  EXPECT_TRUE(errors.empty());
}

TEST_F(TableRulesTest, DuplicateTopLevelMemberIsRefusedNotLastWins) {
  std::string text = ShippedTables().dump();
  // Inserts just before the closing brace, giving the object a second SkinLists member. This is
  // done on the text because assigning through Json would replace the first member.
  text.insert(text.size() - 1, R"(,"SkinLists":[])");
  EXPECT_FALSE(LoadText(text));
  EXPECT_TRUE(ErrorMentions({"SkinLists", "twice"}));
  // The arrays are never closed, so this text is malformed as well; the message must still be the
  // one about depth.
  EXPECT_FALSE(LoadText("{\"formatVersion\":1," + std::string(100000, '[') + "}"));
  EXPECT_TRUE(ErrorMentions({"nested deeper"}));
}
