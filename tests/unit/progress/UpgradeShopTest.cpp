// Upgrades and the shop: the list rows, pricing at a mutate level, the payment rule (a gene
// step keeps the mutate level), refusals, and what a purchase stores.
#include <filesystem>

#include "ProgressFixture.h"
#include "game/progress/CheckMutateLevel.h"

namespace {

using engine::PlayerPrefs;

// Records the shop's announcements in order.
class ShopEvents {
 public:
  // Both handlers are registered under this object's address, so it must not outlive the hub. Only
  // announcements raised after construction are logged, which is why the tests set levels and
  // wallet first.
  explicit ShopEvents(ObserverListener& hub) : hub_(hub) {
    hub_.OnChangeInGameValue.Subscribe(this, &ShopEvents::InGameValue);
    hub_.OnChangeCurrency.Subscribe(this, &ShopEvents::Currency);
  }
  ~ShopEvents() {
    hub_.OnChangeInGameValue.Unsubscribe(this, &ShopEvents::InGameValue);
    hub_.OnChangeCurrency.Unsubscribe(this, &ShopEvents::Currency);
  }
  void InGameValue(int16_t stat, int16_t level) {
    log.push_back("value(" + std::to_string(stat) + "," + std::to_string(level) + ")");
  }
  void Currency(CurrencyIndex kind) {
    log.push_back("currency(" + std::to_string(static_cast<int>(kind)) + ")");
  }
  std::vector<std::string> log;

 private:
  ObserverListener& hub_;
};

class UpgradeShopTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    UseFixtureTables();
    StartGame();
  }
  // The stat at that level, as the store would hold it after earlier purchases.
  void PutStatAt(int16_t stat, int16_t level) { Upgrades().SaveLevelUpgradeInfo(stat, level); }
};

TEST_F(UpgradeShopTest, FreshListHasFiveRowsAtLevelZeroWithTheirMaxima) {
  const auto rows = Upgrades().CrawDataFromFile();
  // Fatal, because the loop below uses each row's index on two five-entry arrays and a sixth row
  // would read past their ends.
  ASSERT_EQ(rows.size(), 5u);
  const char* names[] = {"Throw damage", "Speed", "HP", "Bounce", "Firerate"};
  const int32_t maxima[] = {10, 10, 10, 10, 3};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].PowerType, names[i]);
    EXPECT_EQ(rows[i].Level, 0);
    EXPECT_EQ(rows[i].Cost, 20);
    EXPECT_EQ(rows[i].MaxLevel, maxima[i]);
  }
}

// Walks one stat through the three payments around level 5: 60 brains take it from 4 to 5, 4 genes
// are paid while it stays at 5, and 70 brains take it to 6.
TEST_F(UpgradeShopTest, MutateLevelRoundTripKeepsListAndStoreInStep) {
  const int16_t stat = UpgradeKey::HEALTH_ZOMBIE;  // gene kind 3, gene price 4 at level 5
  PutStatAt(stat, 4);
  SetWallet({100, 0, 0, 10, 0, 0});
  ShopEvents events(Hub());

  // Brain step into the mutate level.
  ASSERT_TRUE(Shop().OnUpgradeItemBuy(stat, 4, 60));
  EXPECT_EQ(Upgrades().levelUpgradeArr[stat], 5);
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), 40);
  EXPECT_EQ(events.log, (std::vector<std::string>{"value(2,5)", "currency(0)"}));
  // The list re-prices the level it shows next: the flag flips to set, the price is genes.
  EXPECT_EQ(Upgrades().GetCostNextLevel(stat, 5), 4);
  // Level 5 has two prices, and this flag tells which is due: set means 4 genes, clear means 70
  // brains. It is stored beside the levels, at the stat's own index 2.
  EXPECT_TRUE(Upgrades().GetLockStatusOfUpgradeElement(stat));
  EXPECT_EQ(Upgrades().CrawDataFromFile()[stat].Cost, 4);
  EXPECT_EQ(Stored("LockUpgradeStatus"), R"({"Items":[false,false,true,false,false]})");

  // Gene step: the level stays at the mutate level; the re-pricing asks its brain price.
  events.log.clear();
  // The price of 4 is taken from the health genes, 10 down to 6, and the brains stay at 40. The
  // value event is raised again although the level is still 5.
  ASSERT_TRUE(Shop().OnUpgradeItemBuy(stat, 5, 4));
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::HealthGene), 6);
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), 40);
  EXPECT_EQ(Upgrades().levelUpgradeArr[stat], 5);
  EXPECT_EQ(Stored("LevelUpgrade"), R"({"Items":[0,0,5,0,0]})");
  EXPECT_EQ(events.log, (std::vector<std::string>{"value(2,5)", "currency(3)"}));
  EXPECT_EQ(Upgrades().GetCostNextLevel(stat, 5), 70);
  EXPECT_FALSE(Upgrades().GetLockStatusOfUpgradeElement(stat));
  const auto row = Upgrades().CrawDataFromFile()[stat];
  EXPECT_EQ(row.Level, 5);
  EXPECT_EQ(row.Cost, 70);

  // Brain step out of the mutate level.
  SetWallet({100, 0, 0, 6, 0, 0});
  // Same stat and level as the gene step, but the flag is now clear, so brains pay: 100 - 70
  // leaves 30. The 40 left earlier would not have been enough, hence the new wallet.
  ASSERT_TRUE(Shop().OnUpgradeItemBuy(stat, 5, 70));
  EXPECT_EQ(Upgrades().levelUpgradeArr[stat], 6);
  EXPECT_EQ(Upgrades().GetCostNextLevel(stat, 6), 80);
  EXPECT_EQ(Stored("LevelUpgrade"), R"({"Items":[0,0,6,0,0]})");
  EXPECT_EQ(Stored("LockUpgradeStatus"), R"({"Items":[false,false,false,false,false]})");
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), 30);
}

// Regression: a crash right after a purchase, before the list re-priced the row, must not
// ask the player for the same gene step again (or skip it) after the restart.
TEST_F(UpgradeShopTest, PurchaseWithoutRepricingRestartsInThePaidForState) {
  const int16_t stat = UpgradeKey::BOUNCE_TIMES;  // gene kind 4, gene price 5 at level 5
  PutStatAt(stat, 4);
  // Exactly one brain step and one gene step: once the 60 brains are gone, the second purchase can
  // only succeed with the 5 genes.
  SetWallet({60, 0, 0, 0, 5, 0});
  ASSERT_TRUE(Shop().OnUpgradeItemBuy(stat, 4, 60));
  RestartGame();  // no re-pricing happened
  EXPECT_EQ(Upgrades().CrawDataFromFile()[stat].Cost, 5) << "the gene step is due";

  ASSERT_TRUE(Shop().OnUpgradeItemBuy(stat, 5, 5));
  RestartGame();
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::BounceGene), 0);
  // Level 5 alone does not tell whether the genes were paid, so the restart must recover that from
  // the store as well.
  const auto row = Upgrades().CrawDataFromFile()[stat];
  EXPECT_EQ(row.Level, 5);
  EXPECT_EQ(row.Cost, 70) << "the genes are paid; the brain step of level 5 follows";
}

// The arguments are stat, level and price. The price stays at 3 throughout, against 3 brains and 2
// genes, so the answer changes only with the flag and the level.
TEST_F(UpgradeShopTest, IsBuyableTestsGenesOnlyAtALockedMutateLevel) {
  SetWallet({3, 0, 0, 2, 0, 0});
  Upgrades().levelLockStatusArr[2] = true;
  EXPECT_FALSE(Shop().IsBuyable(2, 5, 3)) << "2 genes of kind 3 do not pay 3";
  Upgrades().levelLockStatusArr[2] = false;
  EXPECT_TRUE(Shop().IsBuyable(2, 5, 3)) << "with the flag clear, 3 brains pay";
  Upgrades().levelLockStatusArr[2] = true;
  EXPECT_TRUE(Shop().IsBuyable(2, 4, 3)) << "level 4 is no mutate level: brains";
}

TEST_F(UpgradeShopTest, MutateCostsByGeneKind) {
  EXPECT_TRUE(CheckMutateLevel::IsMutateLevel(5));
  EXPECT_FALSE(CheckMutateLevel::IsMutateLevel(4));
  const int16_t expected[] = {0, 2, 3, 4, 5, 6};
  // Kind 0 is brains and costs no genes; each gene kind costs its number plus one, so kind 3 costs
  // 4.
  for (int kind = 0; kind <= 5; ++kind) {
    EXPECT_EQ(CheckMutateLevel::GetMutateLevelCost(5, static_cast<CurrencyIndex>(kind)),
              expected[kind]);
  }
  EXPECT_EQ(CheckMutateLevel::GetMutateLevelCost(4, CurrencyIndex::SpeedGene), 0);
  EXPECT_EQ(CheckMutateLevel::GetMutateLevelCost(5, static_cast<CurrencyIndex>(6)), 0);
}

TEST_F(UpgradeShopTest, GetCostNextLevelOutsideTheStatsIsMinusOne) {
  EXPECT_EQ(Upgrades().GetCostNextLevel(5, 2), -1);
  EXPECT_EQ(Upgrades().GetCostNextLevel(-1, 5), -1);
  EXPECT_EQ(Upgrades().GetCostNextLevel(0, 10), -1) << "level 10 is the maximum";
  EXPECT_EQ(Upgrades().GetCostNextLevel(0, 42), -1) << "no such row";
}

TEST_F(UpgradeShopTest, RefusedPurchasesPayStoreAndRaiseNothing) {
  PutStatAt(UpgradeKey::FIRE_RATE, 3);  // its maximum
  // Rich in every currency, so no refusal in the table below can be for lack of funds.
  SetWallet({1000, 9, 9, 9, 9, 9});
  const std::string levels = Stored("LevelUpgrade");
  const std::string locks = Stored("LockUpgradeStatus");
  ShopEvents events(Hub());
  struct Case {
    const char* why;
    int16_t stat, level, price;
  };
  // Throw damage is stored at level 0, so a request made for level 2 does not match. A price of
  // -20 would add brains if it were subtracted from the wallet.
  const Case cases[] = {
      {"at the maximum", UpgradeKey::FIRE_RATE, 3, 0},
      {"not the stored level", UpgradeKey::THROW_DAMAGE, 2, 40},
      {"negative price", UpgradeKey::THROW_DAMAGE, 0, -20},
      {"no such stat", 5, 0, 20},
      {"no such stat", -1, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(Shop().OnUpgradeItemBuy(c.stat, c.level, c.price));
  }
  SetWallet({19, 0, 0, 0, 0, 0});
  // The boundary: 19 against 20 is refused, while a wallet of exactly 20 pays in
  // InGameValueFollowsAPurchase.
  EXPECT_FALSE(Shop().OnUpgradeItemBuy(UpgradeKey::THROW_DAMAGE, 0, 20)) << "one brain short";
  EXPECT_EQ(Stored("Currency"), R"({"Items":[19,0,0,0,0,0]})");
  EXPECT_EQ(Stored("LevelUpgrade"), levels);
  EXPECT_EQ(Stored("LockUpgradeStatus"), locks);
  EXPECT_TRUE(events.log.empty());
}

TEST_F(UpgradeShopTest, AStoredPurchaseSurvivesReopeningTheSettingsFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(HORDE_BINARY_DIR) / "progress-purchase-store";
  fs::remove_all(dir);
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  // Restarting after Open makes the game take its state from the new, empty store instead of the
  // one it began with.
  RestartGame();
  SetWallet({25, 0, 0, 0, 0, 0});
  ASSERT_TRUE(Shop().OnUpgradeItemBuy(UpgradeKey::THROW_DAMAGE, 0, 20));
  PlayerPrefs::Close();
  // Must follow Close: while the store is open, a delete could reach the file the test is about to
  // read.
  PlayerPrefs::DeleteAll();  // memory gone: only the file remains
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  EXPECT_EQ(Stored("Currency"), R"({"Items":[5,0,0,0,0,0]})");
  EXPECT_EQ(Stored("LevelUpgrade"), R"({"Items":[1,0,0,0,0]})");
  PlayerPrefs::Close();
  fs::remove_all(dir);
}

TEST_F(UpgradeShopTest, InGameValueFollowsAPurchase) {
  SetWallet({20, 0, 0, 0, 0, 0});
  ASSERT_TRUE(Shop().OnUpgradeItemBuy(UpgradeKey::THROW_DAMAGE, 0, 20));
  EXPECT_FLOAT_EQ(Data().upgradeValueArr[UpgradeKey::THROW_DAMAGE], 11.0f);
}

TEST_F(UpgradeShopTest, UpgradeSignIsOffWhenEveryStatIsAtItsMaximum) {
  for (int16_t stat = 0; stat < 5; ++stat) PutStatAt(stat, stat == UpgradeKey::FIRE_RATE ? 3 : 10);
  // Far more than any price used here, so only the maxima can switch the sign off.
  SetWallet({30000, 999, 999, 999, 999, 999});
  EXPECT_FALSE(Score().IsUpgradeBuyable());
  // The other four stats stay at their maxima, so from here the answer hangs on this stat alone.
  PutStatAt(UpgradeKey::SPEED_ZOMBIE, 5);  // mutate level: speed genes (kind 2) pay 3
  SetWallet({0, 0, 2, 0, 0, 0});
  EXPECT_FALSE(Score().IsUpgradeBuyable());
  SetWallet({0, 0, 3, 0, 0, 0});
  EXPECT_TRUE(Score().IsUpgradeBuyable());
  PutStatAt(UpgradeKey::SPEED_ZOMBIE, 4);  // brains pay 60
  SetWallet({59, 0, 0, 0, 0, 0});
  EXPECT_FALSE(Score().IsUpgradeBuyable());
  SetWallet({60, 0, 0, 0, 0, 0});
  EXPECT_TRUE(Score().IsUpgradeBuyable());
}

}  // namespace
