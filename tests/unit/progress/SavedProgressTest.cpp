// What a start of the game reads and writes in the stored settings: the first-start defaults,
// a restart, damaged values of each key, and a start without data tables.
#include <variant>

#include "ProgressFixture.h"

namespace {

using engine::PlayerPrefs;

// Runs whole starts of the game against prepared stored settings and compares what each start
// leaves in the store with what the handlers hold in memory. A test seeds the keys, chooses
// fixture, shipped or unreachable tables, starts or restarts the game, and reads the values back.
// The lists are compared as exact JSON text, so a change of layout fails here just as a change of
// value does. The collected warnings and errors are part of the result, so a test that starts the
// game more than once clears the warnings before the start it judges.
const char* const kFixtureMissionList =
    "{\n"
    "    \"Items\": [\n"
    "        {\n            \"id\": 0,\n            \"claimedState\": 0\n        },\n"
    "        {\n            \"id\": 1,\n            \"claimedState\": 0\n        },\n"
    "        {\n            \"id\": 2,\n            \"claimedState\": 0\n        },\n"
    "        {\n            \"id\": 3,\n            \"claimedState\": 0\n        }\n"
    "    ]\n"
    "}";

TEST_F(ProgressTest, FirstStartWritesExactlyTheDefaultsThatAreStoredAtOnce) {
  UseFixtureTables();
  StartGame();

  // The whole key list is compared, in order, so a start that stores one key more fails as surely
  // as one that stores a key less.
  EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Currency", "LevelUpgrade", "LockUpgradeStatus",
                                                    "MissionList", "SelectedImageId"}));
  EXPECT_EQ(Stored("Currency"), R"({"Items":[0,0,0,0,0,0]})");
  EXPECT_EQ(Stored("LevelUpgrade"), R"({"Items":[0,0,0,0,0]})");
  EXPECT_EQ(Stored("LockUpgradeStatus"), R"({"Items":[false,false,false,false,false]})");
  EXPECT_EQ(Stored("MissionList"), kFixtureMissionList);
  // Comparing the stored value itself also checks its kind: a zero kept as a string would not
  // match.
  EXPECT_EQ(PlayerPrefs::All().at("SelectedImageId"), engine::PrefValue(0));
  // Not written: the skin list lives in memory until the first purchase; no tutorial seen.
  EXPECT_FALSE(PlayerPrefs::HasKey("SkinList"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Tutorial"));
  EXPECT_FALSE(Data().IsTutorialPlayed);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ProgressTest, FirstStartWithTheShippedTablesHasTwentyLevelsAndTheFreeSkin) {
  UseShippedTables();
  StartGame();
  ASSERT_TRUE(ResourceHandler::Instance()->AreTablesLoaded());
  EXPECT_EQ(Levels().GetAllLevelArrData().size(), 20u);
  EXPECT_EQ(JsonHelper::FromJson<LevelObject>(Stored("MissionList")).size(), 20u);
  // The fallback -7 is not a possible selection here, so a missing key cannot pass for skin 0.
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedImageId", -7), 0);
  EXPECT_EQ(Skins().skinStatusList.size(), 8u);
  EXPECT_FALSE(PlayerPrefs::HasKey("SkinList"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ProgressTest, RestartReadsBackWhatWasStored) {
  UseFixtureTables();
  StartGame();
  // These amounts lead to the wallet expected after the restart: 350 brains less 20 for the
  // upgrade and 300 for the skin leave 30, and the 4 health genes stay at index 3.
  Score().AddBrainsTotal(350);
  Score().AddGenesTotal(CurrencyIndex::HealthGene, 4);
  ASSERT_TRUE(Shop().OnUpgradeItemBuy(UpgradeKey::SPEED_ZOMBIE, 0, 20));
  ASSERT_TRUE(Shop().OnSkinItemBuy(1, 300));
  // The selection is stored through this event, and the expected SelectedID of 1 depends on it.
  Hub().OnSkinItemSwitch.Raise(1);
  Data().SetWatchedTutorial();

  RestartGame();
  EXPECT_EQ(Score().currencyArr, (std::array<int32_t, 6>{30, 0, 0, 4, 0, 0}));
  EXPECT_EQ(Upgrades().levelUpgradeArr, (std::array<int16_t, 5>{0, 1, 0, 0, 0}));
  EXPECT_EQ(Skins().SelectedID, 1);
  EXPECT_TRUE(Skins().FindStatus(1)->isBought);
  EXPECT_TRUE(Data().IsTutorialPlayed);
  EXPECT_FLOAT_EQ(Data().upgradeValueArr[UpgradeKey::SPEED_ZOMBIE], 1.1f);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// One damaged stored value per case: the start repairs it without crashing, keeps what is
// readable, writes the repair back and says so.
TEST_F(ProgressTest, DamagedStoredValuesAreRepairedKeepingWhatIsReadable) {
  struct Case {
    const char* name;
    const char* key;
    std::string stored;  // stored as a string, unless storeAsInt
    bool storeAsInt;
    std::string expected;  // the stored value after the start (a string, or an int as text)
  };
  const std::string zeros5 = R"({"Items":[0,0,0,0,0]})";
  const std::string clear5 = R"({"Items":[false,false,false,false,false]})";
  // The rows fix the repair rules. Text that cannot be parsed gives the full default, a short list
  // is filled up, a long one is cut, and a bad element becomes the default in its own place:
  // [5,"x",7,8,-1,10] turns into [5,0,7,8,0,10]. A mission's position decides its id, so id 7 in
  // second place becomes 1 and keeps claim state 2, while claim state 9 falls to 0. The skin
  // record without isBought is dropped, then the absent skins 0 and 2 are appended as bought
  // because they are free, which gives the order 1, 3, 0, 2.
  const Case cases[] = {
      {"empty currency", "Currency", "", false, R"({"Items":[0,0,0,0,0,0]})"},
      {"currency not JSON", "Currency", "12,3", false, R"({"Items":[0,0,0,0,0,0]})"},
      {"currency cut off", "Currency", R"({"Items":[5,6,7)", false, R"({"Items":[0,0,0,0,0,0]})"},
      {"currency short", "Currency", R"({"Items":[5,6]})", false, R"({"Items":[5,6,0,0,0,0]})"},
      {"currency bad element", "Currency", R"({"Items":[5,"x",7,8,-1,10]})", false,
       R"({"Items":[5,0,7,8,0,10]})"},
      {"currency long", "Currency", R"({"Items":[1,2,3,4,5,6,7]})", false,
       R"({"Items":[1,2,3,4,5,6]})"},
      {"currency of the int kind", "Currency", "5", true, R"({"Items":[0,0,0,0,0,0]})"},
      {"levels short", "LevelUpgrade", R"({"Items":[3,2]})", false, R"({"Items":[3,2,0,0,0]})"},
      {"levels negative", "LevelUpgrade", R"({"Items":[3,-2,1,1,1]})", false,
       R"({"Items":[3,0,1,1,1]})"},
      {"levels not JSON", "LevelUpgrade", "[3,2,1", false, zeros5},
      {"locks bad element", "LockUpgradeStatus", R"({"Items":[true,1,false]})", false,
       R"({"Items":[true,false,false,false,false]})"},
      {"locks empty", "LockUpgradeStatus", "", false, clear5},
      {"missions short and bad", "MissionList",
       R"({"Items":[{"id":0,"claimedState":3},{"id":1,"claimedState":9}]})", false,
       JsonHelper::ToJson(std::vector<LevelObject>{{0, 3}, {1, 0}, {2, 0}, {3, 0}}, true)},
      {"missions with a wrong id", "MissionList",
       R"({"Items":[{"id":0,"claimedState":1},{"id":7,"claimedState":2},{"id":2,"claimedState":0},{"id":3,"claimedState":0}]})",
       false, JsonHelper::ToJson(std::vector<LevelObject>{{0, 1}, {1, 2}, {2, 0}, {3, 0}}, true)},
      {"missions not JSON", "MissionList", "{", false, kFixtureMissionList},
      {"skins damaged", "SkinList",
       R"({"Items":[{"idItem":1,"isBought":true},{"idItem":2},{"idItem":3,"isBought":false}]})",
       false,
       JsonHelper::ToJson(std::vector<SkinStatus>{{1, true}, {3, false}, {0, true}, {2, true}},
                          true)},
      {"selection of the string kind", "SelectedImageId", "2", false, "0"},
      {"selection of no skin", "SelectedImageId", "9", true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test and one store, so each must begin empty or the previous case's
    // values would leak into it.
    PlayerPrefs::DeleteAll();
    Deserializer::Clear();
    warnings.clear();
    UseFixtureTables();
    // The other keys as a healthy earlier start left them.
    RestartGame();
    // The flag serves two kinds of damage: "5" under Currency is an int where a string belongs,
    // while 9 under SelectedImageId has the right kind but names no skin.
    if (c.storeAsInt) {
      PlayerPrefs::SetInt(c.key, std::stoi(c.stored));
    } else {
      PlayerPrefs::SetString(c.key, c.stored);
    }

    RestartGame();
    // The selection is the one int among these keys, so it is turned into text to fit the shared
    // expected column.
    if (std::string(c.key) == "SelectedImageId") {
      EXPECT_EQ(std::to_string(PlayerPrefs::GetInt(c.key, -7)), c.expected);
    } else {
      EXPECT_EQ(Stored(c.key), c.expected);
    }
    EXPECT_TRUE(WarningMentions(c.key)) << "the repair is reported";
    // The repaired memory matches the store.
    EXPECT_EQ(Stored("Currency"), JsonHelper::ToJson(Score().currencyArr));
    EXPECT_EQ(Stored("LevelUpgrade"), JsonHelper::ToJson(Upgrades().levelUpgradeArr));
    EXPECT_EQ(Stored("LockUpgradeStatus"), JsonHelper::ToJson(Upgrades().levelLockStatusArr));
    // The mission list is stored in the indented form, hence the second argument; the three lists
    // above are stored compactly.
    EXPECT_EQ(Stored("MissionList"), JsonHelper::ToJson(Levels().levelArrData, true));
    // A repaired start is clean: a further restart reports nothing.
    warnings.clear();
    // This start reads the repaired values back, so it also shows that a mended list, such as
    // skins in the order 1, 3, 0, 2, is accepted as it stands.
    RestartGame();
    EXPECT_TRUE(warnings.empty()) << warnings.front();
  }
}

// The levels and the locks are separate keys but belong together. With neither stored, a start
// counts as the first one and stays silent, as the first-start test shows; with just one stored,
// the other gets its default, a warning is given, and the stored one must survive untouched.
TEST_F(ProgressTest, MissingUpgradeKeyDoesNotResetTheOther) {
  UseFixtureTables();
  struct Case {
    const char* kept;
    const char* stored;
    const char* expectedLevels;
    const char* expectedLocks;
  };
  const Case cases[] = {
      {"LevelUpgrade", R"({"Items":[3,2,1,0,3]})", R"({"Items":[3,2,1,0,3]})",
       R"({"Items":[false,false,false,false,false]})"},
      {"LockUpgradeStatus", R"({"Items":[true,false,true,false,false]})",
       R"({"Items":[0,0,0,0,0]})", R"({"Items":[true,false,true,false,false]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    PlayerPrefs::DeleteAll();
    warnings.clear();
    // Just this key is stored before the start, so the other of the pair is truly absent and not
    // merely damaged.
    PlayerPrefs::SetString(c.kept, c.stored);
    RestartGame();
    EXPECT_EQ(Stored("LevelUpgrade"), c.expectedLevels);
    EXPECT_EQ(Stored("LockUpgradeStatus"), c.expectedLocks);
    EXPECT_FALSE(warnings.empty()) << "the missing key is reported";
  }
}

TEST_F(ProgressTest, DeeplyNestedStoredListDoesNotCrashTheStart) {
  UseFixtureTables();
  RestartGame();
  // The brackets are balanced, so the text cannot be turned down simply as cut off. A parser that
  // recurses once per bracket would go 60000 calls deep and could exhaust the stack.
  const std::string deep = R"({"Items":)" + std::string(60000, '[') + std::string(60000, ']') + "}";
  for (const char* key :
       {"Currency", "LevelUpgrade", "LockUpgradeStatus", "MissionList", "SkinList"}) {
    SCOPED_TRACE(key);
    // Each restart mends the key damaged in its round, so the next round again meets a single
    // damaged key.
    PlayerPrefs::SetString(key, deep);
    warnings.clear();
    RestartGame();
    EXPECT_TRUE(WarningMentions(key));
    // The damaged value is over 120000 characters long, so a warning that quoted it in full would
    // break this limit by far.
    for (const std::string& line : warnings) EXPECT_LT(line.size(), 2000u) << "quote bounded";
    // The default differs from key to key, so the loop checks only that the nested text is gone;
    // the exact result is checked for Currency after the loop.
    EXPECT_NE(Stored(key), deep) << "the repair is written back";
  }
  EXPECT_EQ(Stored("Currency"), R"({"Items":[0,0,0,0,0,0]})");
}

TEST_F(ProgressTest, StoredListsAreTrimmedToWhatTheTablesAllow) {
  UseFixtureTables();
  RestartGame();
  // Levels beyond the table come down to each stat's last level (fire rate ends at 3).
  PlayerPrefs::SetString("LevelUpgrade", R"({"Items":[99,2,3,4,50]})");
  // Mission records past the four levels are dropped.
  std::vector<LevelObject> missions;
  // Only id 1 carries a claim state, so the four records left can be told from a freshly made
  // default list. The count of 20000 stays below the int16_t limit of 32767, so the counter cannot
  // overflow.
  for (int16_t k = 0; k < 20000; ++k) missions.emplace_back(k, k == 1 ? 2 : 0);
  PlayerPrefs::SetString("MissionList", JsonHelper::ToJson(missions, true));
  // Duplicate skin records merge (a purchase is kept); skins the table lacks are dropped.
  PlayerPrefs::SetString(
      "SkinList",
      R"({"Items":[{"idItem":0,"isBought":true},{"idItem":1,"isBought":false},{"idItem":1,"isBought":true},{"idItem":9,"isBought":true},{"idItem":2,"isBought":true},{"idItem":3,"isBought":false},{"idItem":3,"isBought":false}]})");
  // Skin 3 costs 500 and is not bought: it cannot stay selected.
  PlayerPrefs::SetInt("SelectedImageId", 3);
  warnings.clear();
  RestartGame();
  // Only the first and last levels exceed their tables: 99 comes down to 10 and 50 to 3, while 2,
  // 3 and 4 stay.
  EXPECT_EQ(Stored("LevelUpgrade"), R"({"Items":[10,2,3,4,3]})");
  EXPECT_EQ(Stored("MissionList"),
            JsonHelper::ToJson(std::vector<LevelObject>{{0, 0}, {1, 2}, {2, 0}, {3, 0}}, true));
  // Skin 1 is stored once as not bought and once as bought and ends up bought, skin 3 shrinks to
  // one unbought record, and skin 9 disappears although it was marked as bought.
  EXPECT_EQ(Stored("SkinList"),
            JsonHelper::ToJson(std::vector<SkinStatus>{{0, true}, {1, true}, {2, true}, {3, false}},
                               true));
  // The selection falls back to skin 0, the first free one.
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedImageId", -1), 0);
  EXPECT_TRUE(WarningMentions("LevelUpgrade"));
  EXPECT_TRUE(WarningMentions("MissionList"));
  EXPECT_TRUE(WarningMentions("SkinList"));
  EXPECT_TRUE(WarningMentions("SelectedImageId"));
  // Trimmed once: the next start finds nothing to mend.
  warnings.clear();
  RestartGame();
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(ProgressTest, WithoutDataTablesTheGameStartsAndKeepsTheStoredProgress) {
  // The folder does not exist, so loading the tables fails. The test keeps apart tables that could
  // not be read and tables that allow nothing: the second would justify trimming the progress, the
  // first must not.
  ResourceHandler::SetDataPath(HORDE_BINARY_DIR "/no-such-folder/tables.json");
  const std::string missions =
      JsonHelper::ToJson(std::vector<LevelObject>{{0, 3}, {1, 2}, {2, 0}}, true);
  const std::string skins = JsonHelper::ToJson(std::vector<SkinStatus>{{0, true}, {1, true}}, true);
  PlayerPrefs::SetString("MissionList", missions);
  PlayerPrefs::SetString("SkinList", skins);
  PlayerPrefs::SetInt("SelectedImageId", 1);
  PlayerPrefs::SetString("LevelUpgrade", R"({"Items":[7,0,0,0,0]})");
  PlayerPrefs::SetString("LockUpgradeStatus", R"({"Items":[false,false,false,false,false]})");

  StartGame();
  EXPECT_FALSE(ResourceHandler::Instance()->AreTablesLoaded());
  EXPECT_FALSE(errors.empty());
  // Work that start-up puts off to a later frame must also have met the empty tables before the
  // store is checked.
  Frames(3);

  // Nothing stored is cut down to the empty tables.
  EXPECT_EQ(Stored("MissionList"), missions);
  EXPECT_EQ(Stored("SkinList"), skins);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedImageId", -7), 1);
  EXPECT_EQ(Stored("LevelUpgrade"), R"({"Items":[7,0,0,0,0]})");

  // Every reader copes with the empty tables.
  EXPECT_EQ(Levels().GetPlayingLevelID(), 2);
  EXPECT_EQ(Levels().GetActiveMissionID(), -1);
  EXPECT_FALSE(Levels().CanIClaimOnceTimeReward(0, DifficultyIndex::Easy, 100));
  const auto rows = Upgrades().CrawDataFromFile();
  // There is one row for each of the five upgrades even without tables, and the size is asserted
  // so that the loop cannot pass by running over nothing.
  ASSERT_EQ(rows.size(), 5u);
  for (const UpgradeCraw& row : rows) {
    EXPECT_EQ(row.Cost, -1);
    EXPECT_EQ(row.MaxLevel, 0);
  }
  EXPECT_EQ(Upgrades().GetCostNextLevel(0, 7), -1);
  // The cheat gives 1000 brains and 5 of each gene, so the refusals that follow come from the
  // missing tables and not from an empty wallet. The balance of 1000 checked afterwards shows that
  // the refused purchase took nothing.
  Score().AddResourceCheat();
  EXPECT_FALSE(Score().IsUpgradeBuyable());
  EXPECT_FALSE(Score().IsSkinBuyAble());
  EXPECT_FALSE(Shop().OnUpgradeItemBuy(0, 7, 10));
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), 1000);
  // Status 2 marks the selected skin: the stored selection still counts although no table row
  // describes it.
  EXPECT_EQ(Skins().GetSkinDataListToShow(1).Status(), 2);
  EXPECT_EQ(Skins().GetSkinDataListToShow(0).SkinName(), "");
  EXPECT_EQ(Data().SkinMesh, nullptr);
  Hub().OnLevelDifficultySelected.Raise(0, DifficultyIndex::Hard);
  EXPECT_EQ(Difficulty().GameTime, 0);
  EXPECT_EQ(Difficulty().SoldierHP, 0.0f);
  Score().ResetData();
  Score().SetBrainScoreInGame();
  EXPECT_EQ(Score().GetBrainRewardCalculated(), 0);
  EXPECT_EQ(Score().GetMissionDescription(true), "");
  // Level 5 lies outside the empty table and also outside the three stored mission records.
  Data().SetIDLevelToPlay(5);
  Hub().OnResetDataToGoInGame.Raise();
  EXPECT_FALSE(Data().IsLevelCleared);
}

TEST_F(ProgressTest, WithoutDataTablesAFirstStartStoresNoSkinSelection) {
  ResourceHandler::SetDataPath(HORDE_BINARY_DIR "/no-such-folder/tables.json");
  StartGame();
  // No key at all is expected here, unlike a start whose tables hold no free skin, which stores
  // -1. The absent key lets the next start with tables choose the free skin as a first start does.
  EXPECT_FALSE(PlayerPrefs::HasKey("SelectedImageId"));
  EXPECT_EQ(Skins().SelectedID, -1);
  EXPECT_EQ(Stored("MissionList"), JsonHelper::ToJson(std::vector<LevelObject>{}, true));

  // Once the tables are back, the list grows to the levels and the free skin is selected.
  Deserializer::Clear();
  ResourceHandler::SetDataPath(kShippedTables);
  RestartGame();
  EXPECT_EQ(Levels().GetAllLevelArrData().size(), 20u);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedImageId", -7), 0);
}

}  // namespace
