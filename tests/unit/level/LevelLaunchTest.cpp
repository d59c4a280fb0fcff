// Starting a level as the level window's play button does, and from the command line.
#include "game/data/LevelMultiplyValueSheet.h"
#include "game/level/LevelLaunch.h"
#include "tests/unit/level/LevelFixture.h"

namespace {

TEST_F(LevelTest, PlayLevelSelectsTheDifficultyStoresTheLevelResetsTheRunAndLoadsItsMap) {
  ScoreHandler::Instance()->MissionValueCollector = 5;
  ScoreHandler::Instance()->brainScoreInGame = 9;
  ASSERT_TRUE(LevelLaunch::PlayLevel(12, DifficultyIndex::Hard));
  EXPECT_EQ(DifficultHandler::Instance()->Difficulty, DifficultyIndex::Hard);
  EXPECT_EQ(DifficultHandler::Instance()->GameTime, LevelMultiplyValueSheet::Get(12).gameTime);
  EXPECT_EQ(DataInGameHandler::Instance()->IdLevelToPlay, 12);
  EXPECT_EQ(ScoreHandler::Instance()->MissionValueCollector, 0);
  EXPECT_EQ(ScoreHandler::Instance()->brainScoreInGame, 0);
  EXPECT_EQ(ScoreHandler::Instance()->MissionRequireValue,
            LevelRequirementSheet::Get(12).hardRequire);
  RunFor(1.5);
  EXPECT_EQ(loads["Level 2"], 1);
  EXPECT_EQ(loads["Level 1"], 0);
}

TEST_F(LevelTest, PlayLevelRefusesIdsOutsideTheMaps) {
  for (int16_t id : {int16_t(-1), int16_t(20)}) {
    EXPECT_FALSE(LevelLaunch::PlayLevel(id, DifficultyIndex::Easy)) << id;
    EXPECT_EQ(DataInGameHandler::Instance()->IdLevelToPlay, 0) << id;
  }
  RunFor(3.0);
  EXPECT_TRUE(loads.empty());
}

// Regression: started beside the loading screen, the level's load queued behind the start
// menu's held-back load while the transition stopped game time, and neither ever loaded.
TEST_F(LevelTest, RequestFromTheLoadingSceneLoadsTheLevelInsteadOfTheStartMenu) {
  engine::SceneManager::RegisterScene("Level 1", [] {
    engine::GameObject::Create("Rozidor")->tag = Tag::TAG_Rozidor;
    content::BuildLevelHud();
  });
  engine::SceneManager::CreateActiveScene("Loading");
  BuildLoadingScene();  // its screen queues the start menu, 2 s later
  LevelLaunch::Request(0, DifficultyIndex::Easy);
  RunFor(3.0);
  EXPECT_EQ(loads["Level 1"], 1);
  ASSERT_NE(CanvasLevel::Instance(), nullptr);
  EXPECT_EQ(Text("CanvasLevel/txtTime"),
            CanvasLevel::ConvertToMinuteTime(LevelMultiplyValueSheet::Get(0).gameTime - 1));
  RunFor(5.0);
  EXPECT_EQ(loads["Start Scene"], 0);
  EXPECT_EQ(engine::GameObject::Find("LevelLaunch"), nullptr) << "the request removes itself";
}

TEST_F(LevelTest, RequestThatCannotPlayKeepsTheStartMenuHandOver) {
  auto startMenu = engine::SceneManager::LoadSceneAsync("Start Scene");
  startMenu->allowSceneActivation = false;  // as the loading screen holds it back
  LevelLaunch::Request(25, DifficultyIndex::Easy);
  RunFor(0.5);
  startMenu->allowSceneActivation = true;
  Frames(2);
  EXPECT_EQ(loads["Start Scene"], 1);
  EXPECT_EQ(loads["Level 1"] + loads["Level 2"], 0);
  EXPECT_FALSE(errors.empty());
}

}  // namespace
