// Levels (claims, the level to offer, once-time rewards) and the difficulty values.
#include "ProgressFixture.h"

namespace {

using engine::PlayerPrefs;

class ShippedLevelsTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    // The data path is set before StartGame, so the managers start up with the shipped tables in
    // reach.
    UseShippedTables();
    StartGame();
  }
};

TEST_F(ShippedLevelsTest, FreshListOffersLevelZeroAndOnlyItsEasyReward) {
  ASSERT_EQ(Levels().GetAllLevelArrData().size(), 20u);
  EXPECT_EQ(Levels().GetPlayingLevelID(), 0);
  const int16_t easy = LevelRequirementSheet::Get(0).easyRequire;
  EXPECT_TRUE(Levels().CanIClaimOnceTimeReward(0, DifficultyIndex::Easy, easy));
  // The requirement is a minimum: meeting or passing it is enough, and one below it is not.
  EXPECT_TRUE(Levels().CanIClaimOnceTimeReward(0, DifficultyIndex::Easy, int16_t(easy + 30)));
  EXPECT_FALSE(Levels().CanIClaimOnceTimeReward(0, DifficultyIndex::Easy, int16_t(easy - 1)));
  // Even the largest 16-bit count doesn't open Normal or Hard while Easy is unclaimed.
  for (int16_t c : {0, 10, 1000, 32767}) {
    EXPECT_FALSE(Levels().CanIClaimOnceTimeReward(0, DifficultyIndex::Normal, c));
    EXPECT_FALSE(Levels().CanIClaimOnceTimeReward(0, DifficultyIndex::Hard, c));
  }
  // -1 and 20 lie just outside the valid ids 0 to 19, and both are refused instead of being used
  // as an index.
  EXPECT_FALSE(Levels().CanIClaimOnceTimeReward(-1, DifficultyIndex::Easy, 32767));
  EXPECT_FALSE(Levels().CanIClaimOnceTimeReward(20, DifficultyIndex::Easy, 32767));
}

TEST_F(ShippedLevelsTest, OnceTimeRewardsAreClaimedEasyThenNormalThenHardOnce) {
  const LevelRewardSheet& reward = LevelRewardSheet::Get(0);
  const int16_t kind = reward.geneType;
  int expectedBrains = 0, expectedGenes = 0;
  const DifficultyIndex order[] = {DifficultyIndex::Easy, DifficultyIndex::Normal,
                                   DifficultyIndex::Hard};
  const int16_t brains[] = {reward.easyBrain, reward.normalBrain, reward.hardBrain};
  const int16_t genes[] = {reward.easyGene, reward.normalGene, reward.hardGene};
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    // Only the next difficulty in the order can claim.
    for (int other = 0; other < 3; ++other) {
      // 32767 meets any 16-bit requirement, so the answer depends on the claim order alone.
      EXPECT_EQ(Levels().CanIClaimOnceTimeReward(0, order[other], 32767), other == step);
    }
    Levels().ClaimOnceTimeReward(0, order[step]);
    expectedBrains += brains[step];
    expectedGenes += genes[step];
    // The claim state counts the difficulties done: 1 after Easy, 2 after Normal, 3 after Hard.
    EXPECT_EQ(Levels().GetLevelStatus(0), static_cast<ClaimedStatusIndex>(step + 1));
    EXPECT_TRUE(Levels().IsLevelCleared(0, order[step]));
    EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), expectedBrains);
    // The level's gene type doubles as the index of the currency that receives the genes.
    EXPECT_EQ(Score().GetAnCurrency(static_cast<CurrencyIndex>(kind)), expectedGenes);
    // Read back from the store, so the claim must have been saved and not just changed in memory.
    EXPECT_EQ(JsonHelper::FromJson<LevelObject>(Stored("MissionList"))[0].claimedState, step + 1);
    // Claiming the same difficulty again pays nothing.
    Levels().ClaimOnceTimeReward(0, order[step]);
    EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), expectedBrains);
  }
  for (DifficultyIndex d : order) EXPECT_FALSE(Levels().CanIClaimOnceTimeReward(0, d, 32767));
  // Out of order (Hard on a fresh level) claims and pays nothing.
  Levels().ClaimOnceTimeReward(1, DifficultyIndex::Hard);
  EXPECT_EQ(Levels().GetLevelStatus(1), ClaimedStatusIndex::UnClaimed);
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), expectedBrains);
}

TEST_F(ShippedLevelsTest, PlayingLevelIsTheFirstOfTwoUnclaimedInARow) {
  struct Case {
    std::vector<int16_t> states;  // first levels; the rest stay 0
    int16_t expected;
  };
  // With {3, 3, 0, 3, 0, 0}, level 2 is unclaimed but level 3 is not, so that gap is skipped and
  // levels 4 and 5 form the first pair. {0, 3} skips level 0 in the same way and gives 2. When no
  // pair exists, with all levels claimed or just the last one open, the answer is the last level,
  // 19.
  const Case cases[] = {
      {{}, 0},     {{3, 3, 0, 3, 0, 0}, 4},           {{1, 1, 1, 1, 1}, 5},
      {{0, 3}, 2}, {std::vector<int16_t>(20, 3), 19}, {std::vector<int16_t>(19, 2), 19},
  };
  for (const Case& c : cases) {
    // A reference to the handler's own list, so the states written below are the ones
    // GetPlayingLevelID reads.
    auto& list = Levels().GetAllLevelArrData();
    for (size_t k = 0; k < list.size(); ++k)
      list[k].claimedState = k < c.states.size() ? c.states[k] : 0;
    EXPECT_EQ(Levels().GetPlayingLevelID(), c.expected);
  }
}

TEST_F(ShippedLevelsTest, OnceTimeRewardValueByClaimState) {
  const LevelRewardSheet& row = LevelRewardSheet::Get(7);
  // A claim state asks for the reward of the difficulty it stands for. An unclaimed level has
  // none, so the result is empty, as it is for a level out of range.
  EXPECT_FALSE(Levels().GetLevelOnceTimeRewardValue(7, ClaimedStatusIndex::UnClaimed));
  EXPECT_EQ(Levels().GetLevelOnceTimeRewardValue(7, ClaimedStatusIndex::EasyClaimed),
            std::make_pair(row.easyBrain, row.easyGene));
  EXPECT_EQ(Levels().GetLevelOnceTimeRewardValue(7, ClaimedStatusIndex::NormalClaimed),
            std::make_pair(row.normalBrain, row.normalGene));
  EXPECT_EQ(Levels().GetLevelOnceTimeRewardValue(7, ClaimedStatusIndex::HardClaimed),
            std::make_pair(row.hardBrain, row.hardGene));
  EXPECT_FALSE(Levels().GetLevelOnceTimeRewardValue(20, ClaimedStatusIndex::EasyClaimed));
}

TEST_F(ShippedLevelsTest, ActiveMissionIsTheMissionOfTheLevelToPlay) {
  for (int16_t level : {0, 5, 19}) {
    Data().SetIDLevelToPlay(level);
    EXPECT_EQ(Levels().GetActiveMissionID(), LevelRequirementSheet::Get(level).idMisison);
  }
  // One past the last level gives -1 instead of a mission.
  Data().SetIDLevelToPlay(20);
  EXPECT_EQ(Levels().GetActiveMissionID(), -1);
}

TEST_F(ShippedLevelsTest, NormalVictoryBanksBrainsAndGenesOfARandomKind) {
  Score().brainScoreInGame = 33;
  // The argument is the number of genes. Their kind is random, so the test checks its range and
  // then looks up the balance of whichever kind came back.
  const CurrencyIndex kind = Levels().ClaimNormalVictoryReward(2);
  EXPECT_GE(static_cast<int>(kind), 1);
  EXPECT_LE(static_cast<int>(kind), 4);
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), 33);
  EXPECT_EQ(Score().GetAnCurrency(kind), 2);
  // The store must hold the whole wallet in compact form, so the payout was saved within the
  // claim.
  EXPECT_EQ(Stored("Currency"), JsonHelper::ToJson(Score().currencyArr));
}

class DifficultyTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    UseFixtureTables();
    StartGame();
  }
  // The first 13 values follow the column order of the fixture tables, so index c here matches
  // column c of the base values and factors. The two times come last, at 13 and 14.
  std::vector<float> Values() const {
    const DifficultHandler& d = *DifficultHandler::Instance();
    return {d.SoldierHP,        d.SoldierSpeed,    d.SoldierDamage,      d.SpawnRocketRate,
            d.HouseHP,          d.CarHP,           d.SpawnCarRate,       d.SpawnMadCarRate,
            d.SpawnSoldierRate, d.SpawnHumanRate,  d.MadCarDamage,       d.MeteorDamage,
            d.MadCarHP,         float(d.GameTime), float(d.AdsBonusTime)};
  }
};

TEST_F(DifficultyTest, SelectionMultipliesTheLevelByTheDifficultyAndNeverCompounds) {
  // Level 2's base columns in table order, and the fixture factors (1 + d) * (c + 1) / 10.
  const float base[13] = {12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  Hub().OnLevelDifficultySelected.Raise(2, DifficultyIndex::Hard);
  // The second selection must start again from the base values. Column 0 is 12 * 0.3 = 3.6 both
  // times, where compounding would give 1.08.
  Hub().OnLevelDifficultySelected.Raise(2, DifficultyIndex::Hard);
  const std::vector<float> hardTwice = Values();
  // Choosing Easy after Hard must leave no trace of Hard: column 0 becomes 12 * 0.1 = 1.2.
  Hub().OnLevelDifficultySelected.Raise(2, DifficultyIndex::Easy);
  const std::vector<float> easy = Values();
  for (int c = 0; c < 13; ++c) {
    SCOPED_TRACE(c);
    EXPECT_FLOAT_EQ(hardTwice[c], base[c] * (3.0f * float(c + 1) / 10.0f));
    EXPECT_FLOAT_EQ(easy[c], base[c] * (1.0f * float(c + 1) / 10.0f));
  }
  // The times are the level's, at every difficulty.
  EXPECT_EQ(hardTwice[13], 92.0f);
  // The fixture's game time is 90 plus the level, so 92 for level 2, with no difficulty factor
  // applied.
  EXPECT_EQ(easy[13], 92.0f);
  EXPECT_EQ(hardTwice[14], 15.0f);
  EXPECT_EQ(easy[14], 15.0f);
  EXPECT_EQ(Difficulty().Difficulty, DifficultyIndex::Easy);
}

TEST_F(DifficultyTest, LevelClearedMeansClaimedAtThisDifficultyOrAHarderOne) {
  Levels().GetAllLevelArrData()[1].claimedState = 2;  // Normal claimed
  Data().SetIDLevelToPlay(1);
  const std::pair<DifficultyIndex, bool> cases[] = {{DifficultyIndex::Easy, true},
                                                    {DifficultyIndex::Normal, true},
                                                    {DifficultyIndex::Hard, false}};
  for (const auto& [difficulty, cleared] : cases) {
    // The difficulty is chosen first and the reset event follows, as the cleared flag is read for
    // the current pair of level and difficulty. State 2 covers Easy and Normal, while Hard would
    // need 3.
    Hub().OnLevelDifficultySelected.Raise(1, difficulty);
    Hub().OnResetDataToGoInGame.Raise();
    EXPECT_EQ(Data().IsLevelCleared, cleared) << static_cast<int>(difficulty);
  }
}

}  // namespace
