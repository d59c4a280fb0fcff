// The whole loop through the real scenes: first start, the start menu, the level window, a run
// of level 1 at Easy that meets its mission, the results screen and back to the menu.
#include <functional>

#include "MenuFixture.h"
#include "game/data/LevelRewardSheet.h"
#include "game/foundation/StorageKey.h"
#include "game/foundation/Tag.h"
#include "game/world/SpawnerLevelHuman.h"

namespace {

bool RunUntil(const std::function<bool()>& done, double limit = 200.0) {
  const double end = engine::Time::unscaledTimeAsDouble + limit;
  while (!done()) {
    if (engine::Time::unscaledTimeAsDouble > end) return false;
    engine::Runtime::Get().Step();
  }
  return true;
}

constexpr const char* kWindow = "CanvasStart/popUpSelectedLevel/levelInforWindow/panel/";
constexpr const char* kEnd = "CanvasEndGame/";

}  // namespace

TEST_F(MenuTest, FirstStartPlaysLevelOneEasyAndPaysTheOnceTimeRewardThenOffersLevelTwo) {
  Boot();
  // First start: music on and written, nothing in the wallet.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(StorageKey::KEY_STORE_MUSIC, -1), 0);
  EXPECT_TRUE(Pressable("OnClick_CloseMusic"));
  EXPECT_FALSE(Pressable("OnClick_OpenMusic"));
  EXPECT_EQ(Text("CanvasStart/txtBrainCounts"), "Brains: 0");
  EXPECT_FALSE(Pressable("OnClick_Cheat"));  // no developer option

  ASSERT_TRUE(Tap("OnClick_Play"));
  EXPECT_FALSE(Tap("OnClickLevelSelected(1)"));  // not reachable yet
  ASSERT_TRUE(Tap("OnClickLevelSelected(0)"));
  EXPECT_EQ(Text(std::string(kWindow) + "tittleLevel"), "Level 1");
  EXPECT_EQ(Text(std::string(kWindow) + "missionDescription"), "Kill 25 humans");
  EXPECT_FALSE(Pressable("OnSelectDifficulty(Normal)"));
  ASSERT_TRUE(Tap("OnClickGoInGameScene"));
  ASSERT_TRUE(RunUntilScene("Level 1"));
  EXPECT_EQ(Score().MissionRequireValue, 25);
  // Only the kills raised below count: this run has no walking humans to eat.
  if (auto* controller = engine::GameObject::FindWithTag(Tag::TAG_Gameplay_Controller))
    if (auto* humans = controller->GetComponent<SpawnerLevelHuman>()) humans->numberToSpawn = 0;

  RunFor(1.2);
  ASSERT_TRUE(Tap("OnClickClosePopUp"));  // the first level's tutorial
  RunFor(1.0);
  // The run's kills, as the horde would report them.
  ObserverListener::Instance()->OnMissionExecute.Raise(
      LevelHandler::Instance()->GetActiveMissionID(), 25);
  ASSERT_TRUE(RunUntil([] { return Pressable("OnClick_EndGame"); }));
  ASSERT_TRUE(Tap("OnClick_EndGame"));
  ASSERT_TRUE(RunUntilScene("End Game Scene"));

  // Base 40 brains at 100 %; the once-time reward of level 1 at Easy on top.
  const LevelRewardSheet& reward = LevelRewardSheet::Get(0);
  ASSERT_EQ(reward.easyBrain, 100);
  ASSERT_EQ(reward.easyGene, 1);
  Frames(1);
  EXPECT_EQ(Text(std::string(kEnd) + "imgTittleWin/label"), "VICTORY!");
  EXPECT_EQ(Text(std::string(kEnd) + "imgTittleFail/label"), "<hidden>");
  EXPECT_EQ(Text(std::string(kEnd) + "statsPanel/missionProgressTMP"), "100 %");
  EXPECT_EQ(Text(std::string(kEnd) + "onceTimeReward/onceTimeBrainRewad"), "100");
  EXPECT_EQ(Text(std::string(kEnd) + "onceTimeReward/onceTimeGeneRewad"), "1");
  EXPECT_EQ(Text(std::string(kEnd) + "nonReward/giftBtn/label"), "<hidden>");
  // The run's brains count up from 0 to 40 over a second.
  const std::string count = std::string(kEnd) + "countsPanel/brainsCountArea/brainsCountsTxt";
  RunFor(0.5);
  const int halfway = std::stoi(Text(count));
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 40);
  RunFor(0.7);
  EXPECT_EQ(Text(count), "40");

  std::array<int, 6> wallet{};
  wallet[0] = 40 + 100;
  wallet[reward.geneType] = 1;
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Score().GetAnCurrency(static_cast<CurrencyIndex>(i)), wallet[i]) << "slot " << i;
  std::string storedWallet = "{\"Items\":[";
  for (int i = 0; i < 6; ++i) storedWallet += (i ? "," : "") + std::to_string(wallet[i]);
  EXPECT_EQ(Stored(StorageKey::KEY_STORE_CURRENCY), storedWallet + "]}");
  const std::string missions = Stored(StorageKey::KEY_STORE_MISSION_LIST);
  EXPECT_NE(missions.find("\"id\": 0,\n            \"claimedState\": 1"), std::string::npos);
  EXPECT_NE(missions.find("\"id\": 1,\n            \"claimedState\": 0"), std::string::npos);
  EXPECT_EQ(LevelHandler::Instance()->GetPlayingLevelID(), 1);

  ASSERT_TRUE(Tap("OnClick_NextLevel"));
  ASSERT_TRUE(RunUntilScene("Start Scene"));
  Frames(3);  // the level window opens one physics step after the menu
  EXPECT_EQ(Text(std::string(kWindow) + "tittleLevel"), "Level 2");
  EXPECT_EQ(Text("CanvasStart/txtBrainCounts"), "Brains: 140");
  EXPECT_TRUE(Pressable("OnClickLevelSelected(1)"));
  EXPECT_FALSE(Pressable("OnClickLevelSelected(2)"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}
