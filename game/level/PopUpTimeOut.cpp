/*
 * Shows the result of the first time-out and leads out of the level. Each showing works out the
 * mission percentage and writes it beside the advert offer; a watched advert passes the extra time
 * to the level controller. The end runs from SaveAndOut through an interstitial to
 * OnCompleteWatchInterstitialAds, which hands over to that controller. isEnding_ lets the first
 * step run once and shuts out a late reward, and isEnded_ does the same for the last step.
 */
#include "game/level/PopUpTimeOut.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "game/ads/WatchAds.h"
#include "game/foundation/NavigateScene.h"
#include "game/level/CanvasLevel.h"
#include "game/progress/DifficultHandler.h"
#include "game/progress/ScoreHandler.h"

void PopUpTimeOut::OnEnable() {
  // Comes before the early return, so game time stops even when the content is not redrawn.
  PopUpInGame::OnEnable();
  if (isViewed) return;  // keeps its last content

  if (btnAddTimeOnAds) btnAddTimeOnAds->interactable = true;

  int progress = 0;
  // Progress stays 0 without a score or with a requirement of 0, which would otherwise be a
  // division by zero. Integer division rounds down: 199 of 200 gives 99 and a fail, 200 of 200
  // gives 100 and a victory.
  if (ScoreHandler* score = ScoreHandler::Instance(); score && score->MissionRequireValue != 0)
    progress = score->MissionValueCollector * 100 / score->MissionRequireValue;
  const bool victory = progress > 99;
  const std::string prefix = victory ? "<sprite=0> <color=#68E300>" : "<sprite=0> <color=#FFFFFF>";
  if (victoryImg) victoryImg->SetEnabled(victory);
  if (failImg) failImg->SetEnabled(!victory);
  if (missionProgressTMP)
    missionProgressTMP->text =
        prefix + std::to_string(std::min(progress, ScoreHandler::PROGRESS_CAP)) + "%</color>";

  // Redrawing also replaces a NO_ADS_TEXT left by an earlier refusal.
  if (textInfo) {
    const DifficultHandler* difficulty = DifficultHandler::Instance();
    const int bonus = difficulty ? difficulty->AdsBonusTime : 0;
    textInfo->color = engine::Color::White();
    textInfo->text = "Want more? Watch Ads\nfor additional " + std::to_string(bonus) + "s";
  }

  if (failConnectionNetwork) failConnectionNetwork->SetActive(false);
}

void PopUpTimeOut::OnClick_ViewAds() {
  if (isEnding_) return;  // the level is already on its way to the results
  // After the reward a tap does nothing while online; offline it goes on, so the connection notice
  // can still appear.
  if (isViewed && WatchAds::IsNetReachable()) return;
  engine::Ref<PopUpTimeOut> self(this);
  // A tap must never do nothing visible: say why no advert comes.
  (void)WatchAds::WatchAdsOrRefuse(
      [self] {
        if (self) self->WatchAdsSuccess();
      },
      WatchAds::WHERE_ADD_TIME,
      [this](WatchAds::Refusal why) {
        if (why == WatchAds::Refusal::NoAdvert) {
          if (textInfo) textInfo->text = NO_ADS_TEXT;
        } else if (failConnectionNetwork && !failConnectionNetwork->activeSelf()) {
          failConnectionNetwork->SetActive(true);
        }
      });
}

void PopUpTimeOut::WatchAdsSuccess() {
  if (isEnding_) {
    engine::Debug::LogWarning(
        "PopUpTimeOut: the extra-time reward came after the level began to end; ignored");
    return;
  }
  // Set before the controller is checked: from here OnEnable keeps the old content.
  isViewed = true;
  if (!canvasLevelReference) {
    engine::Debug::LogError("PopUpTimeOut: canvasLevelReference is not set; no time can be added");
    return;
  }
  canvasLevelReference->AddTimeOnAdsViewed();
}

void PopUpTimeOut::OnClick_EndGame() { SaveAndOut(); }

void PopUpTimeOut::SaveAndOut() {
  if (isEnding_) return;
  // Must precede the advert call, whose callback can come at once when there is nothing to play.
  isEnding_ = true;
  // No advert for more time once the end is under way.
  if (btnAddTimeOnAds) btnAddTimeOnAds->interactable = false;
  engine::Ref<PopUpTimeOut> self(this);
  auto end = [self] {
    if (self) self->OnCompleteWatchInterstitialAds();
  };
  WatchAds::WatchInterstitialOrGoOn(end, WatchAds::WHERE_INTERSTITIAL);
}

void PopUpTimeOut::OnCompleteWatchInterstitialAds() {
  if (isEnded_) return;
  isEnded_ = true;
  if (canvasLevelReference) {
    canvasLevelReference->OnCompleteWatchInterstitialAds();
    return;
  }
  // A pop-up without its level controller still leaves the level the same way.
  engine::Debug::LogError(
      "PopUpTimeOut: canvasLevelReference is not set; ending the level directly");
  // The run's brains are settled before the results scene is requested.
  if (ScoreHandler* score = ScoreHandler::Instance()) score->SetBrainScoreInGame();
  if (NavigateScene* nav = NavigateScene::Instance())
    nav->LoadGameOver();
  else
    engine::SceneManager::LoadSceneAsync(NavigateScene::END_GAME_SCENE);
}
