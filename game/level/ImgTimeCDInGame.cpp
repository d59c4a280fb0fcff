/*
 * Passes the end of the countdown on to the pop-up's SaveAndOut, or logs an error without one.
 */
#include "game/level/ImgTimeCDInGame.h"

#include "engine/core/Debug.h"
#include "game/level/PopUpTimeOut.h"

void ImgTimeCDInGame::CallExit() {
  if (!popUpTimeOut) {
    engine::Debug::LogError(
        "ImgTimeCDInGame: popUpTimeOut is not set; the countdown cannot end the level");
    return;
  }
  popUpTimeOut->SaveAndOut();
}
