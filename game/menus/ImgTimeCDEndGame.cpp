/*
 * Ends the offer by switching the advert button's whole object off, but only disabling the text
 * component.
 */
#include "game/menus/ImgTimeCDEndGame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void ImgTimeCDEndGame::CallExit() {
  if (watchAdsBtn) watchAdsBtn->SetActive(false);
  if (watchAdsInfor) watchAdsInfor->SetEnabled(false);
}
