/*
 * Runs a short offer of brains for an advert, from opening to switching itself off. Enabling
 * resets the state and starts the countdown routine. Running out of time, earning the reward and
 * pressing close all go through PlayClose, which triggers the closing clip; the clip's end event
 * then calls DisableObject. The reward is added to the score before the currency event is raised,
 * because listeners read the total from there.
 */
#include "game/menus/PopUpBonusAds.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/WatchAds.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/ObserverListener.h"
#include "game/menus/CanvasStart.h"
#include "game/menus/WindowFailConnection.h"
#include "game/progress/ScoreHandler.h"

void PopUpBonusAds::OnEnable() {
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_POPUP);
  timeAdsCountDown = OFFER_SECONDS;
  if (imgTimeCountDown) imgTimeCountDown->SetFillAmount(1.0f);
  isTimeAdsOut = false;
  isWatchedAds = false;
  if (btnAds) btnAds->interactable = true;
  if (txtInfor) txtInfor->text = OFFER_TEXT;
  StartRoutine(CountDownIE());
}

void PopUpBonusAds::OnDisable() { engine::AudioManager::Play(AudioKey::AUDIO_KEY_POPDOWN); }

// With frames of 0.5 s the 3 seconds reach exactly 0 on the sixth step, which is not yet below
// zero; the seventh gives -0.5 and the eighth closes. The bar is clamped for that last negative
// value.
engine::Routine PopUpBonusAds::CountDownIE() {
  while (!isWatchedAds) {
    co_await engine::NextFrame{};
    if (timeAdsCountDown < 0.0f) {
      isTimeAdsOut = true;
      // The flag is tested again because the reward can arrive during the wait for the frame, and
      // it has then started the closing itself.
      if (!isWatchedAds) PlayClose();
      co_return;
    }
    timeAdsCountDown -= engine::Time::deltaTime;
    // Drains linearly: empty when the time is up.
    if (imgTimeCountDown)
      imgTimeCountDown->SetFillAmount(std::max(0.0f, timeAdsCountDown) / OFFER_SECONDS);
  }
}

void PopUpBonusAds::OnClickWatchAds() {
  // The advert can outlive this object, so the callback captures a Ref that it can test rather
  // than a bare this.
  engine::Ref<PopUpBonusAds> self(this);
  (void)WindowFailConnection::WatchAdsOrTell(
      canvasStartRef ? canvasStartRef->failConnectionNetworkInfor.get() : nullptr,
      [self] {
        if (self) {
          self->WatchAdsSuccess();
        } else if (ScoreHandler* score = ScoreHandler::Instance()) {
          // The pop-up went with its scene; the reward still counts.
          score->AddBrainsTotal(BONUS_BRAINS);
          if (ObserverListener* hub = ObserverListener::Instance();
              hub && hub->OnChangeCurrency.HasListeners())
            hub->OnChangeCurrency.Raise(CurrencyIndex::Brain);
        }
      },
      WatchAds::WHERE_BONUS_100);
}

void PopUpBonusAds::WatchAdsSuccess() {
  isWatchedAds = true;
  if (ScoreHandler* score = ScoreHandler::Instance()) score->AddBrainsTotal(BONUS_BRAINS);
  if (ObserverListener* hub = ObserverListener::Instance();
      hub && hub->OnChangeCurrency.HasListeners())
    hub->OnChangeCurrency.Raise(CurrencyIndex::Brain);
  // The pop-up stays visible while its closing clip plays; a dead button keeps a second advert
  // from being started in that time.
  if (btnAds) btnAds->interactable = false;
  if (txtInfor) txtInfor->text = REWARD_TEXT;
  PlayClose();
}

void PopUpBonusAds::OnClickClosePopUp() { PlayClose(); }

void PopUpBonusAds::PlayClose() {
  // A reward may arrive after the countdown has already closed the pop-up, and then there is
  // nothing left to close.
  if (!gameObject()->activeInHierarchy()) return;
  if (animationBonusAds && animationBonusAds->isActiveAndEnabled()) {
    animationBonusAds->SetTrigger("Close");
  } else {
    // Without a running animator no end event would come, so the object is switched off at once.
    DisableObject(false);
  }
}

void PopUpBonusAds::DisableObject(bool keepShown) {
  if (!keepShown) gameObject()->SetActive(false);
}
