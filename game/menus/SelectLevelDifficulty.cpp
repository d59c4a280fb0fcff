/*
 * Switches a difficulty button between its looks by toggling paired background and icon objects
 * and recolouring the reward text; lock and selection are handled separately, and empty references
 * are skipped.
 */
#include "game/menus/SelectLevelDifficulty.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

void SelectLevelDifficulty::SetUpToShow(bool isLock, bool isSelected) {
  if (thisButt) thisButt->interactable = !isLock;
  Show(bgLock, isLock);
  Show(imgLock, isLock);
  // Selection is applied to a locked button too, so SetUpToShow(true, true) shows the lock pair
  // together with the selected pair.
  if (isSelected)
    ToSelectedMode();
  else
    ToUnselectedMode();
}

void SelectLevelDifficulty::ToSelectedMode() {
  if (baseRewardText) baseRewardText->color = engine::Color::White();
  Show(bgSelected, true);
  Show(imgSelected, true);
  Show(bgUnselected, false);
  Show(imgUnselected, false);
}

void SelectLevelDifficulty::ToUnselectedMode() {
  if (baseRewardText) baseRewardText->color = UNSELECTED_TEXT;
  Show(bgUnselected, true);
  Show(imgUnselected, true);
  Show(bgSelected, false);
  Show(imgSelected, false);
}
