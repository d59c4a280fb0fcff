// Skins (defaults, purchase, completion of a short stored list, row data) and the in-game data
// that follows them and the upgrades.
#include <filesystem>

#include "ProgressFixture.h"

namespace {

using engine::PlayerPrefs;

class SkinTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    UseFixtureTables();  // skins 0..3 cost 0, 300, 0, 500
  }
  // Art entries named as the fixture's skins.
  static void GiveArt() {
    ResourceHandler& r = *ResourceHandler::Instance();
    r.scriptableSkinImg.textures.clear();
    r.scriptableSkinMesh.meshes.clear();
    r.scriptableIconImg.sprites.clear();
    for (int k = 0; k < 4; ++k) {
      r.scriptableSkinImg.textures.push_back({"tex_" + std::to_string(k)});
      r.scriptableSkinMesh.meshes.push_back({"mesh_" + std::to_string(k)});
      r.scriptableIconImg.sprites.push_back({"icon_" + std::to_string(k)});
    }
  }
  static std::vector<bool> Bought() {
    std::vector<bool> out;
    for (const SkinStatus& s : Skins().skinStatusList) out.push_back(s.isBought);
    return out;
  }
};

TEST_F(SkinTest, FirstStartSelectsTheFirstFreeSkinAndKeepsTheListInMemory) {
  StartGame();
  EXPECT_EQ(Skins().IDSkinList, (std::vector<int16_t>{0, 1, 2, 3}));
  EXPECT_EQ(Skins().SelectedID, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedImageId", -7), 0);
  EXPECT_EQ(Bought(), (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(PlayerPrefs::HasKey("SkinList"));
}

TEST_F(SkinTest, NoFreeSkinSelectsNoneAndStoresMinusOne) {
  tables.SkinLists[0]->cost = 50;
  tables.SkinLists[2]->cost = 50;
  Deserializer::Clear();
  UseTables(tables);
  StartGame();
  EXPECT_EQ(Skins().SelectedID, -1);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedImageId", -7), -1);
  warnings.clear();
  RestartGame();
  EXPECT_EQ(Skins().SelectedID, -1);
  EXPECT_TRUE(warnings.empty()) << "a stored -1 without a free skin is no damage";
}

TEST_F(SkinTest, BuyingASkinTakesTheBrainsAndStoresTheWholeList) {
  StartGame();
  SetWallet({350, 0, 0, 0, 0, 0});
  ASSERT_TRUE(Shop().OnSkinItemBuy(1, 300));
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), 50);
  EXPECT_EQ(Bought(), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(Stored("SkinList"),
            JsonHelper::ToJson(std::vector<SkinStatus>{{0, true}, {1, true}, {2, true}, {3, false}},
                               true));

  // A second purchase of the same skin is refused before anything is paid or stored.
  EXPECT_FALSE(Shop().OnSkinItemBuy(1, 0));
  PlayerPrefs::DeleteKey("SkinList");
  Skins().SetSkinJsonDataBought(1);  // already bought: nothing is stored
  EXPECT_FALSE(PlayerPrefs::HasKey("SkinList"));
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), 50);
}

TEST_F(SkinTest, ARefusedSkinPurchaseRaisesNothingAndLeavesTheWallet) {
  StartGame();
  SetWallet({499, 0, 0, 0, 0, 0});
  int raised = 0;
  const int token =
      Hub().OnSkinItemBuy.Subscribe(std::function<void(int16_t)>([&](int16_t) { ++raised; }));
  EXPECT_FALSE(Shop().OnSkinItemBuy(3, 500));
  EXPECT_FALSE(Shop().OnSkinItemBuy(9, 0)) << "no such skin: nothing could be delivered";
  EXPECT_FALSE(Shop().OnSkinItemBuy(3, -1));
  Hub().OnSkinItemBuy.Unsubscribe(token);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(Stored("Currency"), R"({"Items":[499,0,0,0,0,0]})");
  EXPECT_FALSE(PlayerPrefs::HasKey("SkinList"));
}

// Regression: a crash while a skin purchase is under way (here: the store closes inside the
// purchase, after the brains were taken) must leave neither the payment nor the skin stored.
TEST_F(SkinTest, SkinPurchaseCutShortStoresNeitherPaymentNorSkin) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(HORDE_BINARY_DIR) / "progress-skin-crash";
  fs::remove_all(dir);
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  StartGame();
  SetWallet({300, 0, 0, 0, 0, 0});
  const int token = Hub().OnSkinItemBuy.Subscribe(
      std::function<void(int16_t)>([](int16_t) { PlayerPrefs::Close(); }));
  Shop().OnSkinItemBuy(1, 300);
  Hub().OnSkinItemBuy.Unsubscribe(token);
  PlayerPrefs::DeleteAll();  // what memory held is gone with the process
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  EXPECT_EQ(Stored("Currency"), R"({"Items":[300,0,0,0,0,0]})");
  EXPECT_FALSE(PlayerPrefs::HasKey("SkinList"));
  PlayerPrefs::Close();
  fs::remove_all(dir);
}

TEST_F(SkinTest, AShorterStoredListIsCompletedSoALaterPurchaseIsKept) {
  // Stored when the table had two skins; skins 2 and 3 came later.
  const std::string stored =
      JsonHelper::ToJson(std::vector<SkinStatus>{{0, true}, {1, true}}, true);
  PlayerPrefs::SetString("SkinList", stored);
  StartGame();
  EXPECT_EQ(Bought(), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(Stored("SkinList"),
            JsonHelper::ToJson(std::vector<SkinStatus>{{0, true}, {1, true}, {2, true}, {3, false}},
                               true));
  SetWallet({500, 0, 0, 0, 0, 0});
  ASSERT_TRUE(Shop().OnSkinItemBuy(3, 500));
  RestartGame();
  EXPECT_TRUE(Skins().FindStatus(3)->isBought);
}

TEST_F(SkinTest, TheEmptyListTextIsCompletedWithTheFreeSkins) {
  PlayerPrefs::SetString("SkinList", "Nah, nothing here.");
  StartGame();
  EXPECT_EQ(Bought(), (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(JsonHelper::FromJson<SkinStatus>(Stored("SkinList")).size(), 4u);
}

TEST_F(SkinTest, RowDataShowsSelectionBoughtStateAndArt) {
  StartGame();
  GiveArt();
  Hub().OnSkinItemSwitch.Raise(3);  // not bought, but selected: the list only offers bought ones
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedImageId", -7), 3);
  const SkinDataCraw selected = Skins().GetSkinDataListToShow(3);
  EXPECT_EQ(selected.Status(), 2);
  EXPECT_EQ(selected.Cost(), 500);
  EXPECT_EQ(selected.SkinName(), "Skin 3");
  ASSERT_NE(selected.IconSprite(), nullptr);
  EXPECT_EQ(selected.IconSprite()->name, "icon_3");
  EXPECT_EQ(Skins().GetSkinDataListToShow(2).Status(), 1);
  EXPECT_EQ(Skins().GetSkinDataListToShow(1).Status(), 0);
  const SkinDataCraw unknown = Skins().GetSkinDataListToShow(42);
  EXPECT_EQ(unknown.Status(), 0);
  EXPECT_EQ(unknown.Cost(), 0);
  EXPECT_EQ(unknown.SkinName(), "");
  EXPECT_EQ(unknown.IconSprite(), nullptr);
  EXPECT_EQ(Skins().GetSelectedSkinTextureName(1), "tex_1");
  EXPECT_EQ(Skins().GetSelectedSkinMeshName(1), "mesh_1");
  EXPECT_FALSE(Skins().GetSelectedSkinMeshName(42));
  // The in-game data dressed the horde in the selected skin.
  ASSERT_NE(Data().SkinMesh, nullptr);
  EXPECT_EQ(Data().SkinMesh->name, "mesh_3");
  EXPECT_EQ(Data().SkinTexture->name, "tex_3");
  Hub().OnSkinItemSwitch.Raise(42);
  EXPECT_EQ(Data().SkinMesh, nullptr);
  EXPECT_EQ(Data().SkinTexture, nullptr);
}

TEST_F(SkinTest, InGameDataStartsFromTheStoredLevelsAndSkin) {
  PlayerPrefs::SetString("LevelUpgrade", R"({"Items":[1,2,3,4,2]})");
  PlayerPrefs::SetString("LockUpgradeStatus", R"({"Items":[false,false,false,false,false]})");
  PlayerPrefs::SetInt("SelectedImageId", 2);
  PlayerPrefs::SetInt("Tutorial", 1);
  StartGame();
  EXPECT_FLOAT_EQ(Data().upgradeValueArr[0], 11.0f);
  EXPECT_FLOAT_EQ(Data().upgradeValueArr[1], 1.2f);
  EXPECT_FLOAT_EQ(Data().upgradeValueArr[2], 6.0f);
  EXPECT_FLOAT_EQ(Data().upgradeValueArr[3], 5.0f);
  EXPECT_FLOAT_EQ(Data().upgradeValueArr[4], 1.8f);
  EXPECT_TRUE(Data().IsTutorialPlayed);
  // The shipped art catalogue has no "mesh_2": the art stays empty, nothing breaks.
  EXPECT_EQ(Data().SkinMesh, nullptr);

  Data().SetValueInGame(1, 3);
  EXPECT_FLOAT_EQ(Data().upgradeValueArr[1], 1.3f);
  const auto before = Data().upgradeValueArr;
  Data().SetValueInGame(7, 3);
  Data().SetValueInGame(0, -1);  // no such level
  EXPECT_EQ(Data().upgradeValueArr, before);
}

TEST_F(SkinTest, UpgradeLevelAboveTheTablePlaysAtTheHighestRowNotZero) {
  StartGame();
  warnings.clear();
  Data().SetValueInGame(0, 99);  // the table ends at level 10: throw damage 10 + 10
  Data().SetValueInGame(4, 50);  // fire rate 2 - 10 / 10
  EXPECT_FLOAT_EQ(Data().upgradeValueArr[0], 20.0f);
  EXPECT_FLOAT_EQ(Data().upgradeValueArr[4], 1.0f);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(SkinTest, WatchingTheTutorialIsStored) {
  StartGame();
  EXPECT_FALSE(Data().IsTutorialPlayed);
  Data().SetWatchedTutorial();
  EXPECT_TRUE(Data().IsTutorialPlayed);
  EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 1);
}

}  // namespace
