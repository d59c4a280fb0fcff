#pragma once
// The pause pop-up: "Yes" leaves the level for the start menu without banking anything; "No"
// plays the closing animation, whose end hides the pop-up and lets game time run again.
#include "engine/core/Object.h"
#include "game/level/PopUpInGame.h"

namespace engine {
class Animator;
}

class PopUpPauseGame : public PopUpInGame {
 public:
  static const int CloseTrigger;  // id of the trigger "Close"

  engine::Ref<engine::Animator> animPauseGame;  // on the pop-up's object; set with the scene

  void OnYesClick();
  void OnNoClick();

 protected:
  void OnEnable() override;

 private:
  bool isLeaving_ = false;  // "Yes" was pressed; the start menu is on its way
};
