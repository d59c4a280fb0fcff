#pragma once
// The tutorial: three pages, shown once on the first level ever played. It opens on page 1;
// the page buttons show one page and hide the other two. Closing stores that the tutorial was
// watched and plays the closing animation, whose end hides the pop-up.
#include "engine/core/Object.h"
#include "game/level/PopUpInGame.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class PopUpTutorial : public PopUpInGame {
 public:
  static const int CloseTrigger;  // id of the trigger "Close"

  // Set with the scene.
  engine::Ref<engine::Animator> animTutorial;
  engine::Ref<engine::GameObject> tutorial1;
  engine::Ref<engine::GameObject> tutorial2;
  engine::Ref<engine::GameObject> tutorial3;

  void OnClick_Tutorial1_NextTutorial() { ShowPage(2); }
  void OnClick_Tutorial2_NextTutorial() { ShowPage(3); }
  void OnClick_Tutorial2_PrevTutorial() { ShowPage(1); }
  void OnClick_Tutorial3_PrevTutorial() { ShowPage(2); }
  void OnClickClosePopUp();

 protected:
  void OnEnable() override;

 private:
  void ShowPage(int page);
};
