// The load into the row lookups: order, the duplicate-key stop, missing rows, lookups.
#include "DataTestSupport.h"

namespace {

std::shared_ptr<StatUpgradeSheet> StatRow(int16_t level, int16_t throwDamage) {
  auto row = std::make_shared<StatUpgradeSheet>();
  row->level = level;
  row->throwDamage = throwDamage;
  return row;
}

}  // namespace

TEST_F(DataTablesTest, DuplicateUpgradeLevelStopsTheLoadAtTheSecondRow) {
  SerializableSet set = MakeSmallSet();
  set.StatUpgrades = {StatRow(0, 10), StatRow(3, 13), StatRow(1, 11), StatRow(3, 99),
                      StatRow(2, 12)};

  EXPECT_FALSE(Deserializer::Deserialize(set));

  // Tables before StatUpgrades and its rows before the duplicate are in; nothing after.
  EXPECT_EQ(LookupSizes(), (std::vector<size_t>{2, 2, 3, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(StatUpgradeSheet::Get(3).throwDamage, 13);  // the first row with level 3 stays
  EXPECT_FALSE(StatUpgradeSheet::GetDictionary().contains(2));
  EXPECT_TRUE(ErrorMentions({"duplicate", "level 3", "StatUpgrades[3]"}));
}

TEST_F(DataTablesTest, CompleteLoadHandsOutTheRowObjectsOfTheSet) {
  SerializableSet set = MakeSmallSet();
  std::swap(set.LevelRewards[0], set.LevelRewards[1]);  // key k no longer at position k

  ASSERT_TRUE(Deserializer::Deserialize(set));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(LookupSizes(), (std::vector<size_t>{2, 2, 4, 2, 2, 2, 2, 2, 2}));
  for (const auto& row : set.LevelRewards) {
    EXPECT_EQ(&LevelRewardSheet::Get(row->idLevel), row.get());
  }
  EXPECT_EQ(LevelRewardSheet::Get(1).easyBrain, 101);
  // The lookup itself, not a copy.
  EXPECT_EQ(&LevelRewardSheet::GetDictionary(), &LevelRewardSheet::GetDictionary());
  EXPECT_EQ(LevelRewardSheet::GetDictionary().at(0).get(), set.LevelRewards[1].get());
}

TEST_F(DataTablesTest, SecondLoadChangesNothingAndReportsTheFirstSkinKey) {
  SerializableSet first = MakeSmallSet();
  ASSERT_TRUE(Deserializer::Deserialize(first));
  const SkinListSheet* skinBefore = &SkinListSheet::Get(0);

  // A second holder with its own set of the same keys.
  SerializableSet second = MakeSmallSet();
  EXPECT_FALSE(Deserializer::Deserialize(second));
  EXPECT_FALSE(Deserializer::Deserialize(first));

  EXPECT_EQ(LookupSizes(), (std::vector<size_t>{2, 2, 4, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(&SkinListSheet::Get(0), skinBefore);
  EXPECT_EQ(&LevelRewardSheet::Get(1), first.LevelRewards[1].get());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(ErrorMentions({"duplicate", "id 0", "SkinLists[0]"}));
}

TEST_F(DataTablesTest, MissingSetOrRowStopsTheLoad) {
  EXPECT_FALSE(Deserializer::Deserialize(nullptr));
  EXPECT_EQ(LookupSizes(), NoRows());
  EXPECT_TRUE(ErrorMentions({"no data-table set"}));

  SerializableSet set = MakeSmallSet();
  set.Objectives[1] = nullptr;
  EXPECT_FALSE(Deserializer::Deserialize(set));
  EXPECT_EQ(LookupSizes(), (std::vector<size_t>{2, 2, 4, 2, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(ErrorMentions({"missing row", "Objectives[1]"}));
}

TEST_F(DataTablesTest, GetOfAKeyWithoutARowReturnsANeutralRowAndLogsIt) {
  // Before any load and after one: never a crash.
  EXPECT_EQ(LevelRewardSheet::Get(0).easyBrain, 0);
  ASSERT_TRUE(Deserializer::Deserialize(MakeSmallSet()));
  errors.clear();

  const StatUpgradeSheet& past = StatUpgradeSheet::Get(26);
  // A level past the table reads as the maximum of every stat, never as a free step.
  EXPECT_EQ(past.throwDamageCost, -1);
  EXPECT_EQ(past.speedCost, -1);
  EXPECT_EQ(past.healthCost, -1);
  EXPECT_EQ(past.bounceCost, -1);
  EXPECT_EQ(past.fireRateCost, -1);
  EXPECT_TRUE(ErrorMentions({"StatUpgradeSheet", "level 26"}));

  EXPECT_TRUE(SkinListSheet::Get(-1).skinName.empty());
  EXPECT_EQ(DifficultyMultiplyValueSheet::Get(7).soldierHP, 0.0f);
  EXPECT_TRUE(ErrorMentions({"DifficultyMultiplyValueSheet", "idDifficulty 7"}));
  EXPECT_EQ(LookupSizes(), (std::vector<size_t>{2, 2, 4, 2, 2, 2, 2, 2, 2}));
}
