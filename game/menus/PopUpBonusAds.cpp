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
  closing_ = false;
  if (btnAds) btnAds->interactable = true;
  if (txtInfor) txtInfor->text = OFFER_TEXT;
  StartRoutine(CountDownIE());
}

void PopUpBonusAds::OnDisable() { engine::AudioManager::Play(AudioKey::AUDIO_KEY_POPDOWN); }

engine::Routine PopUpBonusAds::CountDownIE() {
  bool first = true;
  while (true) {
    if (!first) {
      if (timeAdsCountDown >= 0.0f) {
        timeAdsCountDown -= engine::Time::deltaTime;
        // Drains linearly: empty when the time is up.
        if (imgTimeCountDown)
          imgTimeCountDown->SetFillAmount(std::max(0.0f, timeAdsCountDown) / OFFER_SECONDS);
      } else {
        isTimeAdsOut = true;
      }
    }
    first = false;
    if (isTimeAdsOut) {
      if (!isWatchedAds) PlayClose();
      co_return;
    }
    if (isWatchedAds) co_return;
    co_await engine::NextFrame{};
  }
}

void PopUpBonusAds::OnClickWatchAds() {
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
  if (btnAds) btnAds->interactable = false;
  if (txtInfor) txtInfor->text = REWARD_TEXT;
  PlayClose();
}

void PopUpBonusAds::OnClickClosePopUp() { PlayClose(); }

void PopUpBonusAds::PlayClose() {
  if (!gameObject()->activeInHierarchy()) return;
  if (animationBonusAds && animationBonusAds->isActiveAndEnabled()) {
    animationBonusAds->SetTrigger("Close");
  } else {
    DisableObject(false);
  }
  closing_ = true;
}

void PopUpBonusAds::DisableObject(bool keepShown) {
  if (!keepShown) gameObject()->SetActive(false);
}
