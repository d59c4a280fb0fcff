#pragma once
// The countdown of the results screen's double-brains offer: when it runs out the offer goes.
#include "engine/core/Object.h"
#include "game/level/GeneralTimeCD.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ImgTimeCDEndGame : public GeneralTimeCD {
 public:
  static constexpr float COUNTDOWN_SECONDS = 10.0f;
  engine::Ref<engine::GameObject> watchAdsBtn;
  engine::Ref<engine::Text> watchAdsInfor;

  void CallExit() override;
};
