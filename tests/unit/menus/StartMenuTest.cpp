// The start menu and its pop-ups in the real "Start Scene": the shop lists, a failed purchase,
// the bonus and gift adverts, the music switch, the developer buttons and the start-load
// options.
#include <filesystem>

#include "MenuFixture.h"
#include "engine/adsdk/AdNetworkControl.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ArtAsset.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/StorageKey.h"
#include "game/menus/MenuZombieFigure.h"
#include "game/menus/PopUpBonusAds.h"
#include "game/menus/UpgradeItemScroller.h"
#include "game/menus/WindowFailConnection.h"
#include "game/progress/SkinHandler.h"
#include "game/progress/UpgradeLevelHandler.h"

namespace {
// Queues the menu with a zero second argument. The scene is not ready on return, so callers step
// some frames or wait for the scene before they look at it.
void LoadStartMenu(SpecialLoadStartScene option) {
  NavigateScene::Instance()->LoadStartMenu(option, 0.0f);
}
}  // namespace

// Traces one purchase from tap to store: 100 brains less the cost of 20 leaves 80, the row goes
// from level 0 to 1, and its next cost reads 35.
TEST_F(MenuTest, BuyingAnUpgradeFromTheListPaysAndStoresTheLevelInOneTap) {
  Boot();
  Score().AddBrainsTotal(100);
  ASSERT_TRUE(Tap("OnClick_OpenUpgradePopUp"));
  Frames(1);
  // The row index is also the slot in the stored upgrade list, so buying Row[1] must change the
  // second number there and no other.
  const std::string row = "CanvasStart/popUpUpgrade/panel/list/Content/Row[1]/";
  EXPECT_EQ(Text(row + "tmpPowerType"), "Speed");
  EXPECT_EQ(Text(row + "tmpTextLevel"), "Lvl 0");
  EXPECT_EQ(Text(row + "inforUpgrade/tmpCost"), "20");
  EXPECT_EQ(engine::UIQuery::FindText(row + "inforUpgrade/tmpCost")->color,
            UpgradeItemScroller::PAYABLE);
  ASSERT_TRUE(Tap("OnClick_Row[1]"));
  EXPECT_EQ(Brains(), 100);  // paid after the tap's flash
  // Long enough to outlast the flash. Checked any earlier, the wallet would still read 100.
  RunFor(0.15);
  EXPECT_EQ(Brains(), 80);
  // Slot 0 holds the brains and slots 1 to 5 the genes. The whole string is compared, so a change
  // in slot order or formatting of the saved wallet fails here.
  EXPECT_EQ(Stored(StorageKey::KEY_STORE_CURRENCY), "{\"Items\":[80,0,0,0,0,0]}");
  EXPECT_EQ(Stored(StorageKey::KEY_STORE_UPGRADE_LIST), "{\"Items\":[0,1,0,0,0]}");
  EXPECT_EQ(Text(row + "tmpTextLevel"), "Lvl 1");
  EXPECT_EQ(Text(row + "inforUpgrade/tmpCost"), "35");
  // The pop-up's own counter and the menu's label must both follow the purchase without being
  // reopened.
  EXPECT_EQ(Text("CanvasStart/popUpUpgrade/panel/txtBrainsCount"), "80");
  EXPECT_EQ(Text("CanvasStart/txtBrainCounts"), "Brains: 80");
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_UPGRADE_SUCCESS), 1);
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_UPGRAGE_ZOMBIE_COUNT), 0);  // only throw damage
  EXPECT_FALSE(Shown("popUpBonusOnAds"));
}

// The same row button buys on the first tap and wears on the second, so each tap is checked on its
// own, after its flash has passed.
TEST_F(MenuTest, BuyingASkinThenWearingItMovesTheInUseMark) {
  Boot();
  Score().AddBrainsTotal(500);
  ASSERT_TRUE(Tap("OnClick_OpenSkinPopUp"));
  Frames(1);
  const std::string rows = "CanvasStart/popUpSkin/panel/list/Content/";
  EXPECT_EQ(Text(rows + "Row[1]/tmpSkinName"), "Office Worker");
  EXPECT_EQ(Text(rows + "Row[0]/inforUsed"), "In use");
  // The worn skin's row does nothing, not even the flash.
  ASSERT_TRUE(Tap("OnClick_Row[0]"));
  // Waits as long as a real purchase needs, so that a late reaction to the tap would be caught
  // too.
  RunFor(0.15);
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_SWITCH_SKIN), 0);
  EXPECT_EQ(Text(rows + "Row[0]/inforUsed"), "In use");

  ASSERT_TRUE(Tap("OnClick_Row[1]"));
  RunFor(0.15);
  // 500 less the skin's price of 400.
  EXPECT_EQ(Brains(), 100);
  EXPECT_EQ(Stored(StorageKey::KEY_STORE_CURRENCY), "{\"Items\":[100,0,0,0,0,0]}");
  EXPECT_EQ(SkinHandler::Instance()->FindStatus(1)->isBought, true);
  EXPECT_NE(Stored(StorageKey::KEY_STORE_SKIN_LIST).find("\"isBought\": true"), std::string::npos);
  // Buying does not put the skin on: the row now offers to wear it, and the mark stays where it
  // was until the next tap.
  EXPECT_EQ(Text(rows + "Row[1]/inforSwitch/label"), "Wear");
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_BUY_SKIN), 1);

  ASSERT_TRUE(Tap("OnClick_Row[1]"));
  RunFor(0.15);
  EXPECT_EQ(Text(rows + "Row[1]/inforUsed"), "In use");
  // The row that lost the mark must offer itself again and hide its mark, or two skins would show
  // as worn.
  EXPECT_EQ(Text(rows + "Row[0]/inforSwitch/label"), "Wear");
  EXPECT_EQ(Text(rows + "Row[0]/inforUsed"), "<hidden>");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(StorageKey::KEY_STORE_SKIN_SELECTED_ID, -1), 1);
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_SWITCH_SKIN), 1);
}

TEST_F(MenuTest, TheMenuZombieWearsTheWornSkinAndEachSkinSwitchedTo) {
  // Looks the figure up anew on each call, so no pointer is held across the second Boot. A missing
  // figure or texture reads as "none" and fails the comparison instead of crashing.
  auto worn = [] {
    const auto* figure = engine::GameObject::FindObjectOfType<MenuZombieFigure>();
    return figure && figure->shownTexture() ? figure->shownTexture()->name : "none";
  };
  Boot();
  EXPECT_EQ(worn(), "tex_skin_classic");
  Score().AddBrainsTotal(1000);
  ASSERT_TRUE(Tap("OnClick_OpenSkinPopUp"));
  Frames(1);
  ASSERT_TRUE(Tap("OnClick_Row[2]"));  // buy the firefighter
  RunFor(0.15);
  EXPECT_EQ(worn(), "tex_skin_classic");
  ASSERT_TRUE(Tap("OnClick_Row[2]"));  // and wear it
  RunFor(0.15);
  EXPECT_EQ(worn(), "tex_skin_firefighter");
  const auto* figure = engine::GameObject::FindObjectOfType<MenuZombieFigure>();
  // Without this an empty list would let the colour loop below pass without checking a single
  // part.
  ASSERT_FALSE(figure->parts.empty());
  for (const auto& part : figure->parts)
    EXPECT_EQ(part->color, engine::Color::FromRGB(0xD9, 0x54, 0x2B));
  Boot();  // a restart dresses it in the stored choice
  EXPECT_EQ(worn(), "tex_skin_firefighter");
}

TEST_F(MenuTest, AFailedPurchaseOpensTheBonusPopUpWhoseAdvertPaysAHundredBrains) {
  Boot();
  ASSERT_TRUE(Tap("OnClick_OpenSkinPopUp"));
  Frames(1);
  ASSERT_TRUE(Tap("OnClick_Row[1]"));  // 400 brains, the wallet is empty
  RunFor(0.15);
  EXPECT_TRUE(Shown("popUpBonusOnAds"));
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_BUY_SKIN), 0);
  // A refused purchase leaves a full wallet of six zeros in the store, with nothing taken below
  // zero.
  EXPECT_EQ(Stored(StorageKey::KEY_STORE_CURRENCY), "{\"Items\":[0,0,0,0,0,0]}");
  EXPECT_EQ(Text("CanvasStart/popUpBonusOnAds/panel/txtInfor"), PopUpBonusAds::OFFER_TEXT);

  ASSERT_TRUE(Tap("OnClickWatchAds"));
  // The advert plays for 2 s and pays 0.3 s after it closes.
  RunFor(2.5);
  // The payment is due at about 2.3 s, so the 2.5 s run leaves roughly 0.2 s to spare.
  EXPECT_EQ(Brains(), 100);
  EXPECT_EQ(Text("CanvasStart/txtBrainCounts"), "Brains: 100");
  RunFor(0.3);
  EXPECT_FALSE(Shown("popUpBonusOnAds"));
}

// The counterpart of the advert path: the player ignores the offer, the countdown runs out and the
// wallet stays empty.
TEST_F(MenuTest, AFailedUpgradePurchaseOpensTheBonusPopUpWhichClosesItselfAfterThreeSeconds) {
  Boot();
  ASSERT_TRUE(Tap("OnClick_OpenUpgradePopUp"));
  Frames(1);
  ASSERT_TRUE(Tap("OnClick_Row[0]"));
  RunFor(0.15);
  EXPECT_EQ(Played(AudioKey::AUDIO_KEY_UPGRADE_FAIL), 1);
  EXPECT_EQ(Stored(StorageKey::KEY_STORE_UPGRADE_LIST), "{\"Items\":[0,0,0,0,0]}");
  ASSERT_TRUE(Shown("popUpBonusOnAds"));
  RunFor(1.5);
  auto fill = engine::UIQuery::ReadFill("CanvasStart/popUpBonusOnAds/panel/imgTimeCountDown");
  ASSERT_TRUE(fill.has_value());
  // Half of the 3 s countdown has passed. The tolerance of 0.05 equals 0.15 s, which covers the
  // pop-up having opened part way through the wait after the tap.
  EXPECT_NEAR(*fill, 0.5f, 0.05f);
  // 1.5 s and 1.8 s make 3.3 s, which leaves 0.3 s for the animation.
  RunFor(1.8);  // 3 s, then the closing animation
  EXPECT_FALSE(Shown("popUpBonusOnAds"));
  EXPECT_EQ(Brains(), 0);
}

TEST_F(MenuTest, TheMusicSwitchSurvivesARestart) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // store.
  const auto dir =
      std::filesystem::temp_directory_path() / ("horde-menus-" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left, so the first Boot starts from
  // an empty store.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
  Boot();
  ASSERT_TRUE(Tap("OnClick_CloseMusic"));
  EXPECT_EQ(engine::AudioManager::MusicVolume(), 0.0f);
  // Closing and reopening the same directory stands for quitting and starting the game again
  // between the two boots.
  engine::PlayerPrefs::Close();

  ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
  Boot();
  EXPECT_TRUE(Pressable("OnClick_OpenMusic"));
  EXPECT_FALSE(Pressable("OnClick_CloseMusic"));
  EXPECT_EQ(engine::AudioManager::MasterVolume(), 0.0f);
  // The stored value is inverted: 1 means the music is off, 0 that it is on. The default of -1
  // tells a key that was never written from either.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(StorageKey::KEY_STORE_MUSIC, -1), 1);
  ASSERT_TRUE(Tap("OnClick_OpenMusic"));
  EXPECT_EQ(engine::AudioManager::MusicVolume(), 1.0f);
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}

TEST_F(MenuTest, WithoutNetworkTheGiftShowsTheFailConnectionWindowOnceAndItClosesItself) {
  Boot();
  Net(false);
  ASSERT_TRUE(Tap("OnClick_Gift"));
  EXPECT_TRUE(Shown("failConnectionNetworkInfor"));
  RunFor(1.0);
  ASSERT_TRUE(Tap("OnClick_Gift"));  // already shown: changes nothing, the clock runs on
  // This ends 0.1 s after the window's time counted from the first tap. Had the second tap
  // restarted the clock, 0.9 s would remain and the window would still be shown.
  RunFor(WindowFailConnection::SHOW_SECONDS - 0.9);
  EXPECT_FALSE(Shown("failConnectionNetworkInfor"));
  EXPECT_EQ(Score().GetAnCurrency(CurrencyIndex::Brain), 0);
}

TEST_F(MenuTest, TheGiftAdvertPaysAndShowsWhatItPaid) {
  Boot();
  ASSERT_TRUE(Tap("OnClick_Gift"));
  RunFor(2.5);
  ASSERT_TRUE(Shown("windowInforGift"));
  // The payout varies within a range, so the amounts are read from the window and the wallet is
  // then compared with them.
  const int brains = std::stoi(Text("CanvasStart/windowInforGift/panel/tmpBrain"));
  const int genes = std::stoi(Text("CanvasStart/windowInforGift/panel/tmpGene"));
  EXPECT_GE(brains, 100);
  EXPECT_LT(brains, 150);
  EXPECT_EQ(Brains(), brains);
  int geneTotal = 0;
  // The genes may land in any of slots 1 to 5, so their sum is compared and the test does not
  // depend on the type drawn.
  for (int k = 1; k <= 5; ++k) geneTotal += Score().GetAnCurrency(static_cast<CurrencyIndex>(k));
  EXPECT_EQ(geneTotal, genes);
  EXPECT_EQ(Text("CanvasStart/txtBrainCounts"), "Brains: " + std::to_string(brains));
  ASSERT_TRUE(Tap("OnClick_Confirm"));
  RunFor(0.3);
  EXPECT_FALSE(Shown("windowInforGift"));
}

TEST_F(MenuTest, DeveloperButtonsShowOnlyInDeveloperModeAndResetKeepsTheMusic) {
  Boot();
  EXPECT_FALSE(Shown("developerButtons"));
  // Set before the menu is loaded again, because the menu already on screen was built without the
  // buttons.
  CanvasStart::developerMode = true;
  LoadStartMenu(SpecialLoadStartScene::NormalLoad);
  Frames(3);
  ASSERT_TRUE(Tap("OnClick_Cheat"));
  EXPECT_EQ(Stored(StorageKey::KEY_STORE_CURRENCY), "{\"Items\":[1000,5,5,5,5,5]}");
  EXPECT_EQ(Text("CanvasStart/txtBrainCounts"), "Brains: 1000");
  // Muted first so that the value expected after the reset, 1, differs from the 0 a first start
  // writes. A reset that also restored the music would be noticed.
  ASSERT_TRUE(Tap("OnClick_CloseMusic"));
  ASSERT_TRUE(Tap("OnClick_Reset"));
  for (const char* key : StorageKey::RESET_KEYS_IN_ORDER)
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
  EXPECT_EQ(engine::PlayerPrefs::GetInt(StorageKey::KEY_STORE_MUSIC, -1), 1);
  EXPECT_TRUE(engine::Runtime::Get().QuitRequested());
}

TEST_F(MenuTest, StartLoadOptionsReopenTheNamedPopUpOnePhysicsStepLater) {
  Boot();
  // The level window opens for the stored level to play, so the id has to be set before the load.
  DataInGameHandler::Instance()->SetIDLevelToPlay(0);
  LoadStartMenu(SpecialLoadStartScene::LoadWithSelectLevel);
  ASSERT_TRUE(RunUntilScene("Start Scene"));
  Frames(3);
  EXPECT_TRUE(Shown("levelInforWindow"));

  LoadStartMenu(SpecialLoadStartScene::LoadWithUpgrade);
  Frames(4);
  EXPECT_TRUE(Shown("popUpUpgrade"));
  // Each load must open its own pop-up and carry nothing over from the load before.
  EXPECT_FALSE(Shown("popUpSelectedLevel"));

  LoadStartMenu(SpecialLoadStartScene::LoadWithMap);
  Frames(4);
  EXPECT_TRUE(Shown("popUpSelectedLevel"));
  // This option stops at the map, whereas LoadWithSelectLevel goes on to open the level's window.
  EXPECT_FALSE(Shown("levelInforWindow"));
}

TEST_F(MenuTest, AnUnknownStartLoadOptionOrLevelOpensThePlainMenuWithAWarning) {
  Boot();
  struct Case {
    SpecialLoadStartScene option;
    int16_t level;
  };
  // The first case pairs a bad option with a valid level, the other two a valid option with a
  // level above and below the range, so each fails for one reason.
  for (const Case c : {Case{static_cast<SpecialLoadStartScene>(7), 0},
                       Case{SpecialLoadStartScene::LoadWithSelectLevel, 42},
                       Case{SpecialLoadStartScene::LoadWithSelectLevel, -3}}) {
    // Emptied on each pass so that the count of one below belongs to this load alone.
    warnings.clear();
    DataInGameHandler::Instance()->SetIDLevelToPlay(c.level);
    LoadStartMenu(c.option);
    Frames(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Start Scene");
    EXPECT_FALSE(Shown("popUpSelectedLevel")) << static_cast<int>(c.option) << " " << c.level;
    EXPECT_FALSE(Shown("popUpUpgrade"));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Pressable("OnClick_Play"));
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(MenuTest, WithNoAdvertToShowTheGiftSaysSoInsteadOfDoingNothing) {
  Boot();
  // The network stays reachable here. Only the advert is missing, which must give a different text
  // from the offline case at the end.
  engine::AdNetwork::Control().SetAvailable(engine::AdKind::RewardedVideo, false);
  ASSERT_TRUE(Tap("OnClick_Gift"));
  EXPECT_EQ(Text("CanvasStart/failConnectionNetworkInfor/txtFailConnection"),
            "No advert available right now.\nTry again later.");
  // Lets the window close by itself, so the next tap opens it afresh with the other reason.
  RunFor(3.0);
  EXPECT_FALSE(Shown("failConnectionNetworkInfor"));
  EXPECT_EQ(Brains(), 0);
  Net(false);
  ASSERT_TRUE(Tap("OnClick_Gift"));
  EXPECT_EQ(Text("CanvasStart/failConnectionNetworkInfor/txtFailConnection"),
            "No internet connection.\nPlease try again later.");
}

TEST_F(MenuTest, WithoutDataTablesEveryMenuStillOpensAndNothingIsPaid) {
  Boot("/nonexistent/tables.json");
  // Emptied after the boot, so the check at the end covers just what the menus report while being
  // used.
  errors.clear();  // the missing file itself is reported once at load
  // Without tables a level button or shop row may not exist, so the results of tapping those are
  // ignored. Opening and closing the pop-ups is what must still work.
  ASSERT_TRUE(Tap("OnClick_Play"));
  EXPECT_TRUE(Shown("popUpSelectedLevel"));
  (void)Tap("OnClickLevelSelected(0)");
  EXPECT_TRUE(Tap("OnClick_CloseSelectLevelPopUp"));
  ASSERT_TRUE(Tap("OnClick_OpenUpgradePopUp"));
  Frames(2);
  (void)Tap("OnClick_Row[0]");
  RunFor(0.2);
  ASSERT_TRUE(Tap("OnClick_CloseUpgradePopUp"));
  ASSERT_TRUE(Tap("OnClick_OpenSkinPopUp"));
  Frames(2);
  RunFor(0.3);
  EXPECT_EQ(Brains(), 0);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Start Scene");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenuTest, TheMenuThemePlaysOnceAndTheSwitchMutesIt) {
  Boot();
  auto* audio = engine::AudioManager::NullBackend();
  EXPECT_TRUE(audio->musicPlaying());
  const std::string track = audio->music();
  // Two empty names would compare equal after the reload, so the track must be known to have a
  // name first.
  EXPECT_FALSE(track.empty());
  EXPECT_EQ(audio->musicGain(), 1.0f);
  ASSERT_TRUE(Tap("OnClick_CloseMusic"));
  EXPECT_EQ(audio->musicGain(), 0.0f);
  // Loading the menu again must neither change the track nor undo the mute.
  LoadStartMenu(SpecialLoadStartScene::NormalLoad);
  Frames(3);
  EXPECT_EQ(audio->music(), track);  // still the theme, still muted
  EXPECT_EQ(audio->musicGain(), 0.0f);
}
