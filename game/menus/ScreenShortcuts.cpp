#include "game/menus/ScreenShortcuts.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIQuery.h"
#include "game/level/CanvasLevel.h"
#include "game/level/PopUpInGame.h"
#include "game/level/PopUpPauseGame.h"
#include "game/level/PopUpTutorial.h"
#include "game/menus/CanvasStart.h"
#include "game/progress/LevelHandler.h"

namespace {
bool IsShown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
}  // namespace

bool ScreenShortcuts::Back() {
  if (CanvasStart* start = engine::GameObject::FindObjectOfType<CanvasStart>())
    return start->CloseTopPopUp();
  CanvasLevel* level = engine::GameObject::FindObjectOfType<CanvasLevel>();
  if (!level) return false;
  if (IsShown(level->popupPauseGame)) {
    if (auto* pause = level->popupPauseGame->GetComponent<PopUpPauseGame>()) pause->OnNoClick();
    return true;
  }
  if (IsShown(level->popupTutorial)) {
    if (auto* tutorial = level->popupTutorial->GetComponent<PopUpTutorial>())
      tutorial->OnClickClosePopUp();
    return true;
  }
  if (IsShown(level->popupTimeOut)) return false;  // a decision the player must take
  level->OnClickOpenPausePopUp();
  return IsShown(level->popupPauseGame);
}

std::vector<std::string> ScreenShortcuts::ConfirmOrder() {
  std::vector<std::string> order = {
      "DisableThisObject",               // fail-connection window
      "OnClick_Confirm",                 // gift window
      "OnClickWatchAds",                 // bonus pop-up
      "OnNoClick",                       // pause pop-up: back to the run
      "OnClick_Tutorial1_NextTutorial",  // tutorial pages
      "OnClick_Tutorial2_NextTutorial",
      "OnClickClosePopUp",
      "OnClick_ViewAds",       // time-out: the extra time
      "OnClickGoInGameScene",  // level window
  };
  // The level pop-up: the level the player is at.
  if (const LevelHandler* levels = LevelHandler::Instance())
    order.push_back("OnClickLevelSelected(" + std::to_string(levels->GetPlayingLevelID()) + ")");
  order.push_back("OnClick_NextLevel");  // results
  order.push_back("OnClick_Play");       // start menu
  return order;
}

std::string ScreenShortcuts::Confirm() {
  for (const std::string& label : ConfirmOrder())
    if (engine::UIQuery::Tap(label)) return label;
  return {};
}

void ScreenShortcuts::FocusLost() {
  engine::AudioManager::SetMusicSuspended(true);
  CanvasLevel* level = engine::GameObject::FindObjectOfType<CanvasLevel>();
  // Only over a running level: a pop-up already holds the time.
  if (level && PopUpInGame::ShownCount() == 0) level->OnClickOpenPausePopUp();
}

void ScreenShortcuts::FocusGained() { engine::AudioManager::SetMusicSuspended(false); }
