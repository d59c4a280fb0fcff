/*
 * Both buttons are gated by isLeaving_: once "Yes" has begun to load the start menu, a further
 * "Yes" or "No" has no effect until the pop-up is enabled anew.
 */
#include "game/level/PopUpPauseGame.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/NavigateScene.h"

const int PopUpPauseGame::CloseTrigger = engine::Animator::StringToHash("Close");

void PopUpPauseGame::OnEnable() {
  PopUpInGame::OnEnable();
  isLeaving_ = false;
}

void PopUpPauseGame::OnYesClick() {
  if (isLeaving_) return;  // a second press would load the start menu twice
  isLeaving_ = true;
  if (NavigateScene* nav = NavigateScene::Instance()) {
    nav->LoadStartMenu(SpecialLoadStartScene::NormalLoad, 0.0f);
    return;
  }
  engine::Debug::LogError("PopUpPauseGame: no NavigateScene; loading the start menu directly");
  engine::SceneManager::LoadSceneAsync(NavigateScene::START_SCENE);
}

void PopUpPauseGame::OnNoClick() {
  if (isLeaving_) return;
  // Without an animator no closing event would come to hide the pop-up, so it is hidden at once.
  if (!animPauseGame) {
    DisableThisObject();
    return;
  }
  animPauseGame->SetTrigger(CloseTrigger);
}
