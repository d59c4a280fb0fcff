#pragma once
// The level window: the chosen level's title, its mission at the selected difficulty, the three
// difficulty buttons (locked until the easier one is claimed), the rewards, and the play button.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/foundation/DifficultyIndex.h"
#include "game/menus/ClosingAnimationListener.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine
class LevelSelectRewardInforUI;
class SelectLevelDifficulty;

class WindowLevelInfor : public engine::Behaviour, public ClosingAnimationListener {
 public:
  static constexpr const char* DOMINATED_TEXT =
      "You dominated this level!\nPlay to get more random rewards.";

  engine::Ref<engine::Animator> transitionAnimation;
  engine::Ref<engine::Text> tittleLevel;
  engine::Ref<SelectLevelDifficulty> easyBtn, normalBtn, hardBtn;
  engine::Ref<engine::Text> missionDescription;
  engine::Ref<engine::Text> easyBaseRewardTMP, normalBaseRewardTMP, hardBaseRewardTMP;
  engine::Ref<LevelSelectRewardInforUI> rewardInforUI;
  int16_t levelToPlay = 0;

  void SetUpLevelInforToShow(int16_t levelToPlay);
  void OnSelectDifficulty(DifficultyIndex mode);
  void OnClickGoInGameScene();
  void OnClickCloseWindow();
  void DisableObject(bool keepShown);
  void OnClosingAnimationEnd() override { DisableObject(false); }

 protected:
  void OnEnable() override;

 private:
  void SetUp();
};
