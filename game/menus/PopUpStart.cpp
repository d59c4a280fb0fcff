/*
 * Keeps the wallet labels current while the pop-up is enabled. Enabling connects to the hub and
 * then fills the six slots; each later change rewrites one label, and disabling disconnects.
 */
#include "game/menus/PopUpStart.h"

#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/ObserverListener.h"
#include "game/progress/ScoreHandler.h"

engine::Text* PopUpStart::LabelOf(int slot) const {
  switch (slot) {
    case 0:
      return txtBrainsCount.get();
    case 1:
      return txtGeneStartSize.get();
    case 2:
      return txtGeneSpeed.get();
    case 3:
      return txtGeneHealth.get();
    case 4:
      return txtGeneBounceTime.get();
    case 5:
      return txtGeneFireRate.get();
    default:
      return nullptr;
  }
}

void PopUpStart::OnEnable() {
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_POPUP);
  if (ObserverListener* hub = ObserverListener::Instance())
    currencyChange_ = hub->OnChangeCurrency.Connect(this, &PopUpStart::SetTextCurrencyCount);
  // Changes made while the pop-up was off never reached it, so each slot is read afresh.
  for (int slot = 0; slot < 6; ++slot) SetTextCurrencyCount(static_cast<CurrencyIndex>(slot));
}

void PopUpStart::OnDisable() {
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_POPDOWN);
  currencyChange_.Reset();
}

void PopUpStart::SetTextCurrencyCount(CurrencyIndex index) {
  engine::Text* label = LabelOf(static_cast<int>(index));
  if (!label) return;
  const ScoreHandler* score = ScoreHandler::Instance();
  // Without a score handler the label reads 0 instead of keeping its old text.
  label->text = std::to_string(score ? score->GetAnCurrency(index) : 0);
}

void PopUpStart::DisableObject(bool keepShown) {
  // Switching the object off leads to OnDisable, which plays the closing sound and disconnects.
  if (!keepShown) gameObject()->SetActive(false);
}
