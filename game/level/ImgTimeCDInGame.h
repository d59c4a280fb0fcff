#pragma once
// The time-out pop-up's countdown: when it runs out, the level ends as through the end button.
#include "engine/core/Object.h"
#include "game/level/GeneralTimeCD.h"

class PopUpTimeOut;

class ImgTimeCDInGame : public GeneralTimeCD {
 public:
  // Seconds the player has to decide between more time and the end.
  static constexpr float COUNTDOWN_SECONDS = 10.0f;

  engine::Ref<PopUpTimeOut> popUpTimeOut;  // the pop-up it belongs to; set with the scene

  // popUpTimeOut's SaveAndOut.
  void CallExit() override;
};
