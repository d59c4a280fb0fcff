// The managers as the loading scene creates them: once each, start-ups in the needed order.
#include "ProgressFixture.h"
#include "engine/core/GameObject.h"

namespace {

// Stands for a level HUD: reads the counter when a mission event arrives.
class HudProbe {
 public:
  void OnMission(int16_t, int16_t) {
    seen.push_back(ScoreHandler::Instance()->MissionValueCollector);
  }
  std::vector<int16_t> seen;
};

TEST_F(ProgressTest, CreatingTheManagersTwiceCreatesNothingNew) {
  UseFixtureTables();
  StartGame();
  const size_t objects = engine::GameObject::FindObjectsOfType<engine::Behaviour>().size();
  ScoreHandler* score = ScoreHandler::Instance();
  StartGame();
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<engine::Behaviour>().size(), objects);
  EXPECT_EQ(ScoreHandler::Instance(), score);
  EXPECT_EQ(Hub().OnMissionExecute.ListenerCount(), 1) << "the score handler subscribed once";
}

TEST_F(ProgressTest, TheHudSeesTheCounterAlreadyRaised) {
  UseFixtureTables();
  StartGame();
  HudProbe hud;
  Hub().OnMissionExecute.Subscribe(&hud, &HudProbe::OnMission);
  Hub().OnMissionExecute.Raise(0, 1);
  Hub().OnMissionExecute.Raise(0, 1);
  Hub().OnMissionExecute.Unsubscribe(&hud, &HudProbe::OnMission);
  EXPECT_EQ(hud.seen, (std::vector<int16_t>{1, 2}));
}

TEST_F(ProgressTest, InGameDataCreatedFirstStillWaitsForTheSkinSelection) {
  UseFixtureTables();
  engine::PlayerPrefs::SetInt("SelectedImageId", 2);
  DataInGameHandler::Instance();  // before the others: its start-up runs first
  CreateProgressManagers();
  ResourceHandler::Instance()->scriptableSkinMesh.meshes = {{"mesh_2"}};
  Frames(1);
  EXPECT_EQ(Skins().SelectedID, 2);
  ASSERT_NE(Data().SkinMesh, nullptr);
  EXPECT_EQ(Data().SkinMesh->name, "mesh_2");
}

}  // namespace
