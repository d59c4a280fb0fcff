// The wallet, the run's brains, the once-time rewards, gifts and the shop signs.
#include <set>

#include "ProgressFixture.h"

namespace {

using engine::PlayerPrefs;

// Plays the score handler through the same events and calls as the game, on the fixture tables and
// a freshly started game. A run is prepared by choosing level and difficulty and raising the
// reset, mission events then raise the counter, and the reward is worked out from the progress
// before it is paid into the wallet. The wallet tests check memory and the stored Currency text
// together, since a change must reach both and a refused payment neither.
class ScoreHandlerTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    UseFixtureTables();
    StartGame();
  }
  // Selects the level and difficulty as the level window does, then starts the run.
  void PrepareRun(int16_t level, DifficultyIndex difficulty) {
    // The reset is raised last, so that it works with the level and difficulty chosen just before.
    Hub().OnLevelDifficultySelected.Raise(level, difficulty);
    Data().SetIDLevelToPlay(level);
    Hub().OnResetDataToGoInGame.Raise();
  }
};

TEST_F(ScoreHandlerTest, RunBrainsAreTheCeilingOfBaseTimesCappedProgress) {
  // Progress is count * 100 / requirement without the fraction, at most 300, and the reward is
  // base * progress / 100 rounded up. One of 3 gives 33, and 10 * 33 / 100 = 3.3 becomes 4 brains;
  // 40 of 10 would be 400, is held at 300, and pays 7 * 3 = 21.
  struct Case {
    int16_t level;  // base brains at Easy: level 0: 40, 1: 10, 2: 7, 3: 40 (requirement 0)
    int16_t count;
    int progress;
    int brains;
  };
  const Case cases[] = {
      {0, 25, 125, 50},                 // requirement 20
      {1, 1, 33, 4},                    // requirement 3: ceil(330 / 100)
      {2, 40, 300, 21},                 // requirement 10: 400 % capped at 300
      {0, 20, 100, 40},                 // exactly the base reward
      {0, 0, 0, 0},     {3, 50, 0, 0},  // requirement 0: no progress whatever the count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " count " + std::to_string(c.count));
    PrepareRun(c.level, DifficultyIndex::Easy);
    Hub().OnMissionExecute.Raise(0, c.count);
    EXPECT_EQ(Score().GetObjectiveProgress(), c.progress);
    // The reward is computed by this call, so it must follow the mission event and come before the
    // getter.
    Score().SetBrainScoreInGame();
    EXPECT_EQ(Score().GetBrainRewardCalculated(), c.brains);
  }
}

TEST_F(ScoreHandlerTest, ResetDataTakesTheRequirementOfTheLevelAndDifficulty) {
  PrepareRun(1, DifficultyIndex::Hard);
  Hub().OnMissionExecute.Raise(1, 2);
  Score().AddGeneScoreInGame(2);
  EXPECT_EQ(Score().MissionRequireValue, 7);
  EXPECT_EQ(Score().MissionValueCollector, 2);
  EXPECT_EQ(Score().GetLevelBaseReward(), 12);
  // The second preparation must leave nothing of the first run: the count of 2 and the 2 genes are
  // back to zero, and the requirement changes from 7 to 5.
  PrepareRun(1, DifficultyIndex::Normal);
  EXPECT_EQ(Score().MissionRequireValue, 5);
  EXPECT_EQ(Score().MissionValueCollector, 0);
  EXPECT_EQ(Score().GetGeneScoreInGame(), 0);
  EXPECT_EQ(Score().GetBrainRewardCalculated(), 0);
}

TEST_F(ScoreHandlerTest, PaymentsAreRefusedWithoutChangeWhenTheWalletCannotPay) {
  SetWallet({10, 0, 4, 0, 0, 0});
  const std::string stored = Stored("Currency");
  EXPECT_FALSE(Score().DecreaseGene(CurrencyIndex::SpeedGene, 5));
  EXPECT_FALSE(Score().DecreaseBrains(11));
  EXPECT_FALSE(Score().DecreaseBrains(-5)) << "a negative payment would pay the player";
  // An amount of 0 could always be afforded, so only the check of the currency index can refuse
  // this payment.
  EXPECT_FALSE(Score().DecreaseGene(static_cast<CurrencyIndex>(9), 0));
  EXPECT_EQ(Stored("Currency"), stored);
  EXPECT_EQ(Score().currencyArr, (std::array<int32_t, 6>{10, 0, 4, 0, 0, 0}));

  // Paying exactly what is there is allowed, down to zero.
  EXPECT_TRUE(Score().DecreaseGene(CurrencyIndex::SpeedGene, 4));
  EXPECT_TRUE(Score().DecreaseBrains(10));
  EXPECT_EQ(Stored("Currency"), R"({"Items":[0,0,0,0,0,0]})");
  // The wallet has six counters, so 6 is the first index past the end; reading outside gives 0.
  EXPECT_EQ(Score().GetAnCurrency(static_cast<CurrencyIndex>(6)), 0);
  EXPECT_EQ(Score().GetAnCurrency(static_cast<CurrencyIndex>(-1)), 0);
}

TEST_F(ScoreHandlerTest, WalletChangesAreStoredAndSaturate) {
  Score().AddBrainsTotal(5);
  Score().AddGenesTotal(CurrencyIndex::FireRateGene, 2);
  Score().AddGenesTotal(static_cast<CurrencyIndex>(8), 2);  // no such counter: nothing
  Score().AddResourceCheat();
  // Brains are 5 + 1000 from the cheat, and each gene gets 5, which makes 2 + 5 = 7 for the fire
  // rate gene at index 5.
  EXPECT_EQ(Stored("Currency"), R"({"Items":[1005,5,5,5,5,7]})");
  // The sum would exceed the int32_t range, so the counter stops at the maximum instead of
  // wrapping to a negative balance.
  Score().AddBrainsTotal(2147483647);
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), 2147483647);
}

TEST_F(ScoreHandlerTest, GiftsAndRandomGenesStayInTheirRangesAndArePaid) {
  std::set<int> kinds;
  // With this many draws, a gene kind missing from the set by mere chance is practically
  // impossible if the draws are even.
  for (int i = 0; i < 400; ++i) {
    const auto before = Score().currencyArr;
    // The gift holds the brains, the number of genes and the gene kind, in this order. The kind is
    // used as an index into the wallet below, so its range is asserted first.
    const auto gift = Score().GenerateGift();
    ASSERT_GE(gift[0], 100);
    ASSERT_LE(gift[0], 149);
    ASSERT_GE(gift[1], 1);
    ASSERT_LE(gift[1], 2);
    ASSERT_GE(gift[2], 1);
    ASSERT_LE(gift[2], 4);
    kinds.insert(gift[2]);
    EXPECT_EQ(Score().currencyArr[0], before[0] + gift[0]);
    EXPECT_EQ(Score().currencyArr[gift[2]], before[gift[2]] + gift[1]);
    // This draw pays into the wallet too, so it has to come after the comparison with the earlier
    // balance.
    const CurrencyIndex drawn = Score().AddRandomGenesTotal(1);
    ASSERT_GE(static_cast<int>(drawn), 1);
    ASSERT_LE(static_cast<int>(drawn), 4);
  }
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(Stored("Currency"), JsonHelper::ToJson(Score().currencyArr));
}

TEST_F(ScoreHandlerTest, OnceTimeRewardsPayByClaimState) {
  Score().AddOnceTimeBrainReward(2, 2);
  Score().AddOnceTimeGeneReward(2, 2);  // gene kind 3
  EXPECT_EQ(Score().currencyArr, (std::array<int32_t, 6>{202, 0, 0, 2, 0, 0}));
  // Claim states 0 and 4 lie just outside the paying states 1 to 3, so the wallet must stay as it
  // was.
  Score().AddOnceTimeBrainReward(2, 0);
  Score().AddOnceTimeBrainReward(2, 4);
  Score().AddOnceTimeGeneReward(3, 3);   // gene kind 9 pays no genes
  Score().AddOnceTimeBrainReward(9, 1);  // no such level
  EXPECT_EQ(Score().currencyArr, (std::array<int32_t, 6>{202, 0, 0, 2, 0, 0}));
  EXPECT_EQ(Stored("Currency"), R"({"Items":[202,0,0,2,0,0]})");
}

TEST_F(ScoreHandlerTest, DoubleBrainsPaysTheRunAgain) {
  PrepareRun(0, DifficultyIndex::Easy);
  Hub().OnMissionExecute.Raise(0, 20);
  Score().SetBrainScoreInGame();
  // Without an argument the run's own reward is paid: 20 of 20 is 100 %, so 40 brains, and the
  // doubling adds the same 40 again.
  Score().AddBrainsTotal();
  Score().DoubleScoreByWatchAds();
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), 80);
}

TEST_F(ScoreHandlerTest, MissionTextReplacesEveryXX) {
  PrepareRun(0, DifficultyIndex::Normal);  // requirement 30, "Kill XX humans, XX!"
  EXPECT_EQ(Score().GetMissionDescription(true), "Kill 30 humans, 30!");
  EXPECT_EQ(Score().GetMissionDescription(false), "Description 30 of 0");
  PrepareRun(1, DifficultyIndex::Easy);
  EXPECT_EQ(Score().GetMissionDescription(true), "Kill the soldiers");
}

TEST_F(ScoreHandlerTest, SkinSignNeedsAnUnboughtSkinAndItsLowestPrice) {
  SetWallet({299, 0, 0, 0, 0, 0});
  EXPECT_FALSE(Score().IsSkinBuyAble()) << "cheapest unbought skin costs 300";
  SetWallet({300, 0, 0, 0, 0, 0});
  EXPECT_TRUE(Score().IsSkinBuyAble());
  ASSERT_TRUE(Shop().OnSkinItemBuy(1, 300));
  // With skin 1 bought, the cheapest unbought skin is number 3 at 500, so the sign's threshold
  // moves up from 300.
  SetWallet({499, 0, 0, 0, 0, 0});
  EXPECT_FALSE(Score().IsSkinBuyAble());
  SetWallet({500, 0, 0, 0, 0, 0});
  ASSERT_TRUE(Shop().OnSkinItemBuy(3, 500));
  SetWallet({30000, 0, 0, 0, 0, 0});
  EXPECT_FALSE(Score().IsSkinBuyAble()) << "all bought";
}

}  // namespace
