/*
 * Shows one of three pages at a time, starts on the first at each opening, and marks the tutorial
 * as watched on closing.
 */
#include "game/level/PopUpTutorial.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/progress/DataInGameHandler.h"

const int PopUpTutorial::CloseTrigger = engine::Animator::StringToHash("Close");

void PopUpTutorial::OnEnable() {
  PopUpInGame::OnEnable();
  ShowPage(1);
}

void PopUpTutorial::ShowPage(int page) {
  if (tutorial1) tutorial1->SetActive(page == 1);
  if (tutorial2) tutorial2->SetActive(page == 2);
  if (tutorial3) tutorial3->SetActive(page == 3);
}

void PopUpTutorial::OnClickClosePopUp() {
  if (animTutorial)
    animTutorial->SetTrigger(CloseTrigger);
  else
    DisableThisObject();
  // Recorded with the press itself, without waiting for the closing animation to end.
  if (DataInGameHandler* data = DataInGameHandler::Instance()) data->SetWatchedTutorial();
}
