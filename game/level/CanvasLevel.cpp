/*
 * Runs one level from its first frame to the results scene. Start resets the counters, draws the
 * HUD and launches TimerIE, which takes one off timeCountDown per second of game time and calls
 * ForceTimeOut once nothing is left. The first time-out only opens a pop-up, and
 * AddTimeOnAdsViewed refills the same counter for the waiting routine; the next one stops the
 * timer and goes through an interstitial to OnCompleteWatchInterstitialAds. Two one-way flags
 * guard this path: isLevelEnding_ stops the clock, isLevelEnded_ lets scoring and the scene load
 * happen once.
 */
#include "game/level/CanvasLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/ads/WatchAds.h"
#include "game/data/LevelRequirementSheet.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/NavigateScene.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/ObserverListener.h"
#include "game/foundation/Tag.h"
#include "game/foundation/TweenKey.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/progress/ScoreHandler.h"
#include "game/world/TargetController.h"

namespace {
constexpr int kLevelFrameRate = 59;
constexpr int kHordeBarFull = 255;  // zombies for a full horde bar
constexpr float kAlertSeconds = 31.0f;
constexpr float kTickSeconds = 10.0f;
const engine::Color kMissionReached = engine::Color::FromRGB(104, 227, 0);  // #68E300
const engine::Color kMissionCapped = engine::Color::FromRGB(226, 38, 0);    // #E22600
}  // namespace

void CanvasLevel::Awake() {
  instance_ = this;
  ILevelController::Register(this, this);
}

void CanvasLevel::OnEnable() {
  // Subscribed from the first enable until destroyed, through any disable.
  if (missionExecute_.Connected()) return;
  // Without a hub nothing is connected, and the next enable tries again.
  if (ObserverListener* hub = ObserverListener::Instance())
    missionExecute_ = hub->OnMissionExecute.Connect(this, &CanvasLevel::ExecuteMission);
}

void CanvasLevel::OnDestroy() {
  missionExecute_.Reset();
  ILevelController::Unregister(this);
  // A newer controller may already have replaced this one in Awake; its entry must survive this
  // destruction.
  if (instance_.get() == this) instance_ = nullptr;
}

void CanvasLevel::Start() {
  engine::Application::targetFrameRate = kLevelFrameRate;

  const auto leaders = engine::GameObject::FindGameObjectsWithTag(Tag::TAG_Rozidor);
  if (!leaders.empty())
    targetControllerReference = leaders.front()->GetComponent<TargetController>();
  if (!targetControllerReference)
    engine::Debug::LogWarning(
        "CanvasLevel: no TargetController on an object tagged \"Rozidor\"; "
        "the joystick steers nobody");

  // Ends the standstill that NavigateScene's transition left behind. Its remaining wait and the
  // first wait in TimerIE both run on game time, so at scale 0 neither would finish.
  engine::Time::timeScale = 1.0f;

  isFirstGamePlayTouch = false;
  const DataInGameHandler* data = DataInGameHandler::Instance();
  tutorialPlayed = data && data->IsTutorialPlayed;
  if (tutorialHand) tutorialHand->SetActive(true);

  const DifficultHandler* difficulty = DifficultHandler::Instance();
  timeCountDown = difficulty ? static_cast<float>(difficulty->GameTime) : 0.0f;
  isAdditionalTimeAdded = false;
  countZombie = 0;
  if (txtTime) txtTime->text = ConvertToMinuteTime(timeCountDown);

  SetMissionInforText();

  const int16_t level = data ? data->IdLevelToPlay : int16_t(0);
  if (tmpMissionIcon)
    tmpMissionIcon->text =
        "<sprite=" + std::to_string(LevelRequirementSheet::Get(level).idMisison) + ">";

  SetZombiesNumberToTextUI();

  // Started last because the routine works on timeCountDown and tutorialPlayed as set above.
  timerRoutine_ = StartRoutine(TimerIE());
}

engine::Routine CanvasLevel::TimerIE() {
  while (timeCountDown >= 0.0f && !isLevelEnding_) {
    co_await engine::WaitSeconds{1.0f};
    if (isLevelEnding_) co_return;

    // Opens the tutorial one second into the level. The local flag is set even without a data
    // handler, so the pop-up cannot reopen on the next tick.
    if (!tutorialPlayed) {
      tutorialPlayed = true;
      if (DataInGameHandler* data = DataInGameHandler::Instance()) data->SetWatchedTutorial();
      if (popupTutorial) popupTutorial->SetActive(true);
    }

    timeCountDown -= 1.0f;
    if (txtTime) txtTime->text = ConvertToMinuteTime(timeCountDown);

    // Testing whether the alert is already visible keeps the rush sound to one play per alert.
    // Once extra time has hidden it, the alert can fire again: with 0 left and a bonus of 30, the
    // next tick gives 29 and raises it anew.
    if (timeCountDown <= kAlertSeconds && !IsAlertShown()) {
      engine::AudioManager::Play(AudioKey::AUDIO_KEY_TIME_RUSH);
      AlertTime();
    }

    if (timeCountDown >= 0.0f && timeCountDown <= kTickSeconds) {
      engine::AudioManager::Play(AudioKey::AUDIO_KEY_TIME_TICK);
      engine::Tween::Restart(TweenKey::TWEEN_ChangeColorTimeText);
      engine::Tween::Restart(TweenKey::TWEEN_ChangeScaleTimeText);
    }

    // At exactly 0 the routine goes on waiting: extra time makes it count on.
    if (timeCountDown <= 0.0f) ForceTimeOut();
  }
}

void CanvasLevel::StopTimer() {
  isLevelEnding_ = true;
  if (timerRoutine_) {
    StopRoutine(timerRoutine_);  // safe from inside the routine: it ends at its next suspension
    timerRoutine_ = 0;
  }
}

std::string CanvasLevel::ConvertToMinuteTime(double seconds) {
  // Halves go to the even neighbour (the default rounding mode); the remainder keeps the sign.
  const double rounded = std::isfinite(seconds) ? std::nearbyint(seconds) : 0.0;
  // Dropping full hours keeps the minutes below 60: 3675 leaves 75, which splits into 1 and 15 and
  // gives "01:15". Rounding comes first, so 74.5 counts as 74 and 75.5 as 76.
  const long long s = static_cast<long long>(std::fmod(rounded, 3600.0));
  const long long m = s / 60;
  const long long r = s % 60;
  auto two = [](long long v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
  return two(m) + ":" + two(r);
}

// The arguments are ignored: the text shows whatever totals ScoreHandler holds when this callback
// runs.
void CanvasLevel::ExecuteMission(int16_t, int16_t) { SetMissionInforText(); }

void CanvasLevel::SetMissionInforText() {
  if (!tmpMissionInfor) return;
  const ScoreHandler* score = ScoreHandler::Instance();
  int c = score ? score->MissionValueCollector : 0;
  const int q = score ? score->MissionRequireValue : 0;
  // With 10 required, 0 to 9 is white, 10 to 29 has the reached colour, and from 30 on the text
  // stays at "30/10" in the capped colour.
  if (c < q) {
    tmpMissionInfor->color = engine::Color::White();
  } else if (c < 3 * q) {
    tmpMissionInfor->color = kMissionReached;
  } else {
    tmpMissionInfor->color = kMissionCapped;
    c = 3 * q;
  }
  tmpMissionInfor->text = std::to_string(c) + "/" + std::to_string(q);
}

void CanvasLevel::OnChangeTextCountZombie(int32_t n) {
  // Returning here also spares the count animation when nothing changes.
  if (n <= 0 && countZombie == 0) return;
  countZombie = std::max(0, countZombie + n);
  SetZombiesNumberToTextUI();
  engine::Tween::Restart(TweenKey::TWEEN_TweenAddZombie);
}

void CanvasLevel::SetZombiesNumberToTextUI() {
  const int32_t n = countZombie;
  if (txtCreepCount) txtCreepCount->text = std::to_string(n);
  // Outside 1 to 255 the bar keeps its last fill; 51 zombies give 0.2.
  if (progressFill && n >= 1 && n <= kHordeBarFull)
    progressFill->SetFillAmount(static_cast<float>(n) / static_cast<float>(kHordeBarFull));
  const bool red = n >= NumberConfig::CONSTANT_ZOMBIEPROGRESS_RED;
  const bool yellow = !red && n >= NumberConfig::CONSTANT_ZOMBIEPROGRESS_YELLOW;
  if (wrapYellow) wrapYellow->SetActive(yellow);
  if (wrapRed) wrapRed->SetActive(red);
}

void CanvasLevel::OnListen_VectorTargetTouch(engine::Vector2 v) {
  // Compares the squared length, so the stick must move at least 0.00001 from rest to count as the
  // first touch.
  if (!isFirstGamePlayTouch && glm::dot(v, v) >= 1e-10f) {
    if (tutorialHand) tutorialHand->SetActive(false);
    isFirstGamePlayTouch = true;
    if (targetControllerReference) targetControllerReference->isFirstGamePlayTouch = true;
  }
  // Zero is stored too, so letting go of the stick reaches whoever reads the vector.
  vectorTargetTouch = engine::Vector3(v.x, v.y, 0.0f);
}

void CanvasLevel::OnClickOpenPausePopUp() {
  // Not over the time-out pop-up, nor once the level is ending: leaving then would race the
  // results scene.
  if (isLevelEnding_ || (popupTimeOut && popupTimeOut->activeSelf())) return;
  if (popupPauseGame) popupPauseGame->SetActive(true);
}

bool CanvasLevel::IsAlertShown() const {
  // The object's own state decides; alertShown_ stands in only when the scene has no alert object.
  return inforAlertTime ? inforAlertTime->activeSelf() : alertShown_;
}

void CanvasLevel::ShowAlert(bool shown) {
  alertShown_ = shown;
  if (inforAlertTime) inforAlertTime->SetActive(shown);
}

void CanvasLevel::AlertTime() { ShowAlert(true); }

void CanvasLevel::AddTimeOnAdsViewed() {
  if (isLevelEnding_) return;
  ShowAlert(false);
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  timeCountDown += difficulty ? static_cast<float>(difficulty->AdsBonusTime) : 0.0f;
  if (txtTime) txtTime->text = ConvertToMinuteTime(timeCountDown);
  ContinueGame();
}

void CanvasLevel::ContinueGame() {
  if (popupTimeOut) popupTimeOut->SetActive(false);
}

void CanvasLevel::ForceTimeOut() {
  if (isLevelEnding_) return;
  // The flag records that the offer was made, not that time was granted, so a level gets one offer
  // however the player answers.
  if (!isAdditionalTimeAdded) {
    if (popupTimeOut) popupTimeOut->SetActive(true);
    isAdditionalTimeAdded = true;
    return;
  }
  // The final time-out: the level ends, and the timer, still waiting at 0, must not tick again.
  StopTimer();
  // The callback may come after the scene is gone, so it holds a checked reference instead of a
  // bare this.
  engine::Ref<CanvasLevel> self(this);
  WatchAds::WatchInterstitialOrGoOn(
      [self] {
        if (self) self->OnCompleteWatchInterstitialAds();
      },
      WatchAds::WHERE_INTERSTITIAL);
}

void CanvasLevel::OnCompleteWatchInterstitialAds() {
  // isLevelEnding_ cannot serve as the guard here, since ForceTimeOut has already set it through
  // StopTimer. Callers may also end the level directly, which is why the timer is stopped again
  // below.
  if (isLevelEnded_) return;
  isLevelEnded_ = true;
  StopTimer();
  if (ScoreHandler* score = ScoreHandler::Instance()) score->SetBrainScoreInGame();
  if (NavigateScene* nav = NavigateScene::Instance()) {
    nav->LoadGameOver();
    return;
  }
  engine::Debug::LogError("CanvasLevel: no NavigateScene; loading the results scene directly");
  engine::SceneManager::LoadSceneAsync(NavigateScene::END_GAME_SCENE);
}
