#pragma once
// Offered when a purchase fails: 100 brains for a rewarded advert. It closes itself when its
// 3 seconds run out, after the reward, or through its close button.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menus/ClosingAnimationListener.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine
class CanvasStart;

class PopUpBonusAds : public engine::Behaviour, public ClosingAnimationListener {
 public:
  static constexpr float OFFER_SECONDS = 3.0f;
  static constexpr int BONUS_BRAINS = 100;
  static constexpr const char* OFFER_TEXT = "WATCH ADS FOR\n100 ZOMBIE BRAINS";
  static constexpr const char* REWARD_TEXT = "YOU GOT\n100 ZOMBIE BRAINS!";

  engine::Ref<engine::Animator> animationBonusAds;
  engine::Ref<engine::Button> btnAds;
  engine::Ref<engine::Text> txtInfor;
  engine::Ref<engine::Image> imgTimeCountDown;
  engine::Ref<CanvasStart> canvasStartRef;

  float timeAdsCountDown = OFFER_SECONDS;
  bool isTimeAdsOut = false;
  bool isWatchedAds = false;

  void OnClickWatchAds();
  void OnClickClosePopUp();
  void WatchAdsSuccess();
  // End of the closing animation: false switches the pop-up's object off.
  void DisableObject(bool keepShown);
  void OnClosingAnimationEnd() override { DisableObject(false); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine CountDownIE();
  void PlayClose();
};
