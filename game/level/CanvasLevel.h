#pragma once
// The controller of a level scene and owner of its HUD: the level timer, the joystick input
// handed to the leader, the horde count and bar, the mission progress, the tutorial on the
// first level ever played, and the end of the level at the time-out. One per level scene,
// reached through CanvasLevel::Instance() while that scene lives.
//
// The level ends once: the first time-out opens the time-out pop-up; the next one (after extra
// time) ends the level, and from then on the timer is stopped and every further end request
// is ignored.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/world/ILevelController.h"

namespace engine {
class GameObject;
class Image;
class RichText;
class Text;
}  // namespace engine
class TargetController;

// It is also the world's ILevelController, registered from its creation to its destruction.
class CanvasLevel : public engine::Behaviour, public ILevelController {
 public:
  // The controller of the loaded level; null when no level scene is loaded.
  static CanvasLevel* Instance() { return instance_.get(); }

  // HUD references, set with the scene.
  engine::Ref<engine::Text> txtTime;               // mm:ss
  engine::Ref<engine::RichText> tmpMissionInfor;   // collected/required, coloured
  engine::Ref<engine::RichText> tmpMissionIcon;    // <sprite=mission id>
  engine::Ref<engine::GameObject> tutorialHand;    // shown until the first joystick input
  engine::Ref<engine::Image> progressFill;         // horde bar
  engine::Ref<engine::GameObject> wrapRed;         // overlay from 150 zombies on
  engine::Ref<engine::GameObject> wrapYellow;      // overlay for 75 to 149 zombies
  engine::Ref<engine::RichText> txtCreepCount;     // horde size
  engine::Ref<engine::GameObject> inforAlertTime;  // low-time alert
  engine::Ref<engine::GameObject> popupTutorial;
  engine::Ref<engine::GameObject> popupTimeOut;
  engine::Ref<engine::GameObject> popupPauseGame;
  // The leader's controller, found by the "Rozidor" tag when the level starts.
  engine::Ref<TargetController> targetControllerReference;

  float timeCountDown = 0.0f;               // seconds left
  int32_t countZombie = 0;                  // horde size as the zombie spawner reports it
  engine::Vector3 vectorTargetTouch{0.0f};  // last joystick value (x, y, 0)
  bool isFirstGamePlayTouch = false;        // a non-zero joystick value has arrived
  bool tutorialPlayed = false;
  bool isAdditionalTimeAdded = false;  // the time-out pop-up has been offered

  // The HUD's joystick, with its current value.
  void OnListen_VectorTargetTouch(engine::Vector2 v);
  engine::Vector3 GetVectorTargetTouch() override { return vectorTargetTouch; }
  int32_t GetZombiesCount() override { return countZombie; }
  // The zombie spawner's +1 / -1. A decrease while the count is 0 is ignored; the count never
  // goes below 0.
  void OnChangeTextCountZombie(int32_t n) override;
  // Handler of OnMissionExecute: redraws the mission progress.
  void ExecuteMission(int16_t idMission, int16_t amount);
  void OnClickOpenPausePopUp();
  // The time-out pop-up's advert paid out: hides the alert, adds the level's bonus seconds and
  // continues.
  void AddTimeOnAdsViewed();
  void ContinueGame();
  // The timer reached 0: the offer the first time, the end of the level after that.
  void ForceTimeOut();
  // The end of the level: the run's brains, then the results scene. Runs once.
  void OnCompleteWatchInterstitialAds();
  void AlertTime();
  void SetMissionInforText();
  void SetZombiesNumberToTextUI();
  // Whole seconds as mm:ss (halves to even, minutes modulo 60): 75 -> "01:15", 3600 -> "00:00".
  static std::string ConvertToMinuteTime(double seconds);

  // The final time-out happened or the end has run: the timer counts no more.
  bool IsLevelEnding() const { return isLevelEnding_; }
  bool IsLevelEnded() const { return isLevelEnded_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine TimerIE();
  bool IsAlertShown() const;
  void ShowAlert(bool shown);
  void StopTimer();

  static inline engine::Ref<CanvasLevel> instance_;
  engine::RoutineId timerRoutine_ = 0;
  engine::Connection missionExecute_;
  bool alertShown_ = false;
  bool isLevelEnding_ = false;
  bool isLevelEnded_ = false;
};
