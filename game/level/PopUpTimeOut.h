#pragma once
// The pop-up of the first time-out: shows the mission result in percent and offers extra time
// for a rewarded advert. It ends the level through its end button or when its countdown runs
// out, and stays open (game time stopped) until the results scene replaces the level.
//
// Ending is final: once it has begun, a second end (button and countdown both) and a reward
// that arrives late are ignored, so the level ends once and never resumes.
#include "engine/core/Object.h"
#include "game/level/PopUpInGame.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RichText;
}  // namespace engine
class CanvasLevel;

class PopUpTimeOut : public PopUpInGame {
 public:
  // Shown in textInfo when the extra-time button finds no rewarded advert to play.
  static constexpr const char* NO_ADS_TEXT = "No advert available right now\nTry again later";
  // Set with the scene.
  engine::Ref<engine::Image> victoryImg;  // exactly one of the two pictures is enabled
  engine::Ref<engine::Image> failImg;
  engine::Ref<engine::Button> btnAddTimeOnAds;
  engine::Ref<engine::RichText> missionProgressTMP;
  engine::Ref<engine::RichText> textInfo;
  engine::Ref<engine::GameObject> failConnectionNetwork;  // hides itself once shown
  engine::Ref<CanvasLevel> canvasLevelReference;

  bool isViewed = false;  // the extra-time advert was watched to its reward
  float timeAdsCountDown = 0.0f;
  bool isTimeAdsOut = false;

  // Extra-time button: a rewarded video ("addTime"), or the no-connection notice.
  void OnClick_ViewAds();
  // Completion of the rewarded video.
  void WatchAdsSuccess();
  void OnClick_EndGame();
  // The end button's and the countdown's end: an interstitial ("interstitialAds") and then the
  // end, or the end at once without a network or an advert. Only the first call counts.
  void SaveAndOut();
  // The end of the level: the level controller's end (brains of the run, then the results).
  void OnCompleteWatchInterstitialAds();

  bool IsEnding() const { return isEnding_; }

 protected:
  // Shown: stops game time, then (unless the advert was already watched) redraws the result
  // and the offer.
  void OnEnable() override;

 private:
  bool isEnding_ = false;
  bool isEnded_ = false;
};
