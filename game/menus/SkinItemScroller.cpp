/*
 * Fills a skin row from the skin data and turns a tap into a purchase or a change of skin.
 * SetUpToShow stores the id, price and status, and the later click steps work from those stored
 * values. A tap flashes the texts first; then Status picks ConfirmBuy or ConfirmSwitch, which
 * report the outcome through ObserverListener.
 */
#include "game/menus/SkinItemScroller.h"

#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/ObserverListener.h"
#include "game/progress/ShopHandler.h"
#include "game/progress/SkinHandler.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

void SkinItemScroller::SetUpToShow(int16_t id) {
  idNumber = id;
  const SkinHandler* skins = SkinHandler::Instance();
  if (!skins) return;
  const SkinDataCraw d = skins->GetSkinDataListToShow(id);
  if (skinIcon && d.IconSprite()) {
    skinIcon->sprite = d.IconSprite()->name;
    // A colour that does not parse leaves the icon's tint as it was.
    if (auto c = engine::Color::FromHex(d.IconSprite()->ColorHex())) skinIcon->color = *c;
  }
  costNumber = d.Cost();
  if (tmpCost) tmpCost->text = std::to_string(costNumber);
  if (tmpSkinName) tmpSkinName->text = d.SkinName();
  SetUpInforStatus(d.Status());
}

void SkinItemScroller::SetUpInforStatus(int status) {
  Status = status;
  Show(bgSelected, status == 2);
  Show(inforCost, status != 1 && status != 2);
  Show(inforSwitch, status == 1);
  Show(inforUsed, status == 2);
}

void SkinItemScroller::OnClick_Row() {
  // A worn skin has nothing to confirm, so not even the flash starts.
  if (Status >= 2) return;
  StartRoutine(ClickIE());
}

engine::Routine SkinItemScroller::ClickIE() {
  // Read before the loop below overwrites it with white.
  const engine::Color remembered = tmpSkinName ? tmpSkinName->color : engine::Color::White();
  for (engine::Text* t : {tmpCost.get(), tmpSkinName.get()})
    if (t) t->color = engine::Color::White();
  co_await engine::WaitSeconds{FLASH_SECONDS};
  for (engine::Text* t : {tmpCost.get(), tmpSkinName.get()})
    if (t) t->color = remembered;
  ConfirmAction();
}

void SkinItemScroller::ConfirmAction() {
  if (Status == 1)
    ConfirmSwitch();
  else if (Status == 0)
    ConfirmBuy();
}

void SkinItemScroller::ConfirmBuy() {
  ShopHandler* shop = ShopHandler::Instance();
  ObserverListener* hub = ObserverListener::Instance();
  if (shop && shop->OnSkinItemBuy(idNumber, costNumber)) {
    engine::AudioManager::Play(AudioKey::AUDIO_KEY_BUY_SKIN);
    // Buying does not put the skin on: 0 becomes 1 here, and a second tap takes it to 2 through
    // ConfirmSwitch.
    SetUpInforStatus(1);
    if (hub && hub->OnChangeCurrency.HasListeners())
      hub->OnChangeCurrency.Raise(CurrencyIndex::Brain);
    return;
  }
  if (hub && hub->OnBuyClickFail.HasListeners()) hub->OnBuyClickFail.Raise();
}

void SkinItemScroller::ConfirmSwitch() {
  // Changes this row only; SkinScrollManager hears the event raised below and refreshes the shown
  // rows.
  SetUpInforStatus(2);
  if (ObserverListener* hub = ObserverListener::Instance();
      hub && hub->OnSkinItemSwitch.HasListeners())
    hub->OnSkinItemSwitch.Raise(idNumber);
}
