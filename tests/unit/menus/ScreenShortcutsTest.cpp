// Back, confirm and focus loss on the real screens.
#include "MenuFixture.h"
#include "game/level/PopUpInGame.h"
#include "game/menus/ScreenShortcuts.h"

TEST_F(MenuTest, ConfirmAndBackWalkTheStartMenuLikeItsButtons) {
  Boot();
  EXPECT_EQ(ScreenShortcuts::Confirm(), "OnClick_Play");
  EXPECT_TRUE(Shown("popUpSelectedLevel"));
  EXPECT_EQ(ScreenShortcuts::Confirm(), "OnClickLevelSelected(0)");
  EXPECT_TRUE(Shown("levelInforWindow"));
  EXPECT_TRUE(ScreenShortcuts::Back());  // the window plays its closing animation
  RunFor(0.3);
  EXPECT_FALSE(Shown("levelInforWindow"));
  EXPECT_TRUE(Shown("popUpSelectedLevel"));
  EXPECT_TRUE(ScreenShortcuts::Back());
  EXPECT_FALSE(Shown("popUpSelectedLevel"));
  EXPECT_FALSE(ScreenShortcuts::Back());  // nothing left to close

  ASSERT_TRUE(Tap("OnClick_OpenUpgradePopUp"));
  EXPECT_TRUE(ScreenShortcuts::Back());
  RunFor(0.3);
  EXPECT_FALSE(Shown("popUpUpgrade"));
}

TEST_F(MenuTest, InALevelBackTogglesThePauseAndLosingFocusPausesAndSilencesTheMusic) {
  Boot();
  ASSERT_TRUE(Tap("OnClick_Play"));
  ASSERT_TRUE(Tap("OnClickLevelSelected(0)"));
  ASSERT_TRUE(Tap("OnClickGoInGameScene"));
  ASSERT_TRUE(RunUntilScene("Level 1"));
  RunFor(1.2);
  EXPECT_TRUE(ScreenShortcuts::Back());  // closes the first level's tutorial
  RunFor(0.5);
  ASSERT_EQ(PopUpInGame::ShownCount(), 0);

  EXPECT_TRUE(ScreenShortcuts::Back());
  EXPECT_TRUE(Shown("popupPauseGame"));
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_TRUE(ScreenShortcuts::Back());
  RunFor(0.5);
  EXPECT_FALSE(Shown("popupPauseGame"));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);

  ScreenShortcuts::FocusLost();
  EXPECT_TRUE(Shown("popupPauseGame"));
  EXPECT_TRUE(engine::AudioManager::IsMusicSuspended());
  EXPECT_EQ(engine::AudioManager::NullBackend()->musicGain(), 0.0f);
  EXPECT_EQ(engine::AudioManager::MusicVolume(), 1.0f);  // the stored choice is untouched
  ScreenShortcuts::FocusLost();  // again: still one pause pop-up, nothing stacked
  EXPECT_EQ(PopUpInGame::ShownCount(), 1);
  ScreenShortcuts::FocusGained();
  EXPECT_FALSE(engine::AudioManager::IsMusicSuspended());
  EXPECT_EQ(engine::AudioManager::NullBackend()->musicGain(), 1.0f);
  EXPECT_TRUE(Shown("popupPauseGame"));  // the player resumes when ready
  EXPECT_EQ(ScreenShortcuts::Confirm(), "OnNoClick");
}
