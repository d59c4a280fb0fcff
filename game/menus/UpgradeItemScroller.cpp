/*
 * Fills one upgrade row from the values given to SetUpToShow and keeps them as the state that
 * later redraws read. A tap starts a routine that flashes the texts and then tries the purchase: a
 * bought step loads the next price and redraws the row, a refused one plays a sound and raises an
 * event. While the row is enabled, currency changes recolour the price. SetUpToShow has to run
 * first, since the id, level, price and maximum come from it.
 */
#include "game/menus/UpgradeItemScroller.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/ResourceHandler.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/ObserverListener.h"
#include "game/menus/ArtSprite.h"
#include "game/progress/CheckMutateLevel.h"
#include "game/progress/ShopHandler.h"
#include "game/progress/UpgradeLevelHandler.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
// Without a handler the answer is false, the same as for an element whose lock status is false.
bool LockOf(int16_t id) {
  const UpgradeLevelHandler* u = UpgradeLevelHandler::Instance();
  return u && u->GetLockStatusOfUpgradeElement(id);
}
}  // namespace

void UpgradeItemScroller::Awake() {
  if (const ResourceHandler* res = ResourceHandler::Instance()) {
    const SOPowerUp& pips = res->GetSOPowerUpImg();
    // A sprite without a name leaves the default from the header in place.
    if (!pips.GetSpritePowerEmpty().name.empty()) emptyLevelSprite = pips.GetSpritePowerEmpty();
    if (!pips.GetSpritePowerFilled().name.empty()) filledLevelSprite = pips.GetSpritePowerFilled();
  }
}

void UpgradeItemScroller::OnEnable() {
  if (ObserverListener* hub = ObserverListener::Instance())
    currencyChange_ = hub->OnChangeCurrency.Connect(this, &UpgradeItemScroller::OnChangeCurrency);
}

void UpgradeItemScroller::OnDisable() { currencyChange_.Reset(); }

void UpgradeItemScroller::OnChangeCurrency(CurrencyIndex) { SetUpTextStatus(); }

void UpgradeItemScroller::SetUpToShow(int16_t id, const std::string& powerType, int powerLevel,
                                      int cost, int maxLevel) {
  // The row's height follows the viewport: one 1000 units high gives a row of 190.
  if (rectTransform && rectTransformViewPort)
    rectTransform->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                             ROW_HEIGHT_OF_VIEW * rectTransformViewPort->Size().y);
  if (tmpPowerType) tmpPowerType->text = powerType;
  if (tmpTextLevel) tmpTextLevel->text = "Lvl " + std::to_string(powerLevel);
  if (tmpCost) tmpCost->text = std::to_string(cost);
  // These fields must be set before the two calls below, which read them and not the parameters.
  idNumber = id;
  powerLevelNumber = powerLevel;
  costNumber = static_cast<int16_t>(cost);
  maxLevelNumber = maxLevel;
  SetUpBtnStatus();
  SetUpTextStatus();
}

void UpgradeItemScroller::SetUpBtnStatus() {
  // A level at or above the maximum counts as maxed; the currency icons then stay as they were.
  const bool belowMax = powerLevelNumber < maxLevelNumber;
  Show(bgNormal, belowMax);
  Show(inforUpgrade, belowMax);
  Show(bgMax, !belowMax);
  Show(inforMax, !belowMax);
  if (belowMax) SetUpCurrencyImage(idNumber, static_cast<int16_t>(powerLevelNumber));
  ChangePowerLevelImage(powerLevelNumber);
}

void UpgradeItemScroller::SetUpCurrencyImage(int16_t powerID, int16_t level) {
  // Icon 0 is the default; a mutate level whose lock status is true takes powerID + 1, so id 2
  // shows icon 3. An index past the list hides all icons.
  const size_t shown = (CheckMutateLevel::IsMutateLevel(level) && LockOf(powerID))
                           ? static_cast<size_t>(powerID) + 1
                           : 0;
  for (size_t i = 0; i < currencyIconList.size(); ++i) Show(currencyIconList[i], i == shown);
}

void UpgradeItemScroller::ChangePowerLevelImage(int level) {
  if (level < 0 || level > maxLevelNumber) return;
  const bool mutate = CheckMutateLevel::IsMutateLevel(static_cast<int16_t>(level));
  const bool locked = LockOf(idNumber);
  for (size_t j = 0; j < levelSpriteList.size(); ++j) {
    engine::Image* pip = levelSpriteList[j].get();
    if (!pip) continue;
    pip->SetEnabled(true);
    // On an ordinary level the first level % 5 pips are filled, so level 7 fills two. On a mutate
    // level the pips are all alike: filled while the lock status is true, otherwise empty.
    const bool filled = mutate ? locked : static_cast<int>(j) < level % 5;
    ArtSprite::Apply(pip, filled ? &filledLevelSprite : &emptyLevelSprite);
  }
}

void UpgradeItemScroller::SetUpTextStatus() {
  if (!tmpCost) return;
  const ShopHandler* shop = ShopHandler::Instance();
  const bool payable =
      shop && shop->IsBuyable(idNumber, static_cast<int16_t>(powerLevelNumber), costNumber);
  tmpCost->color = payable ? PAYABLE : NOT_PAYABLE;
}

void UpgradeItemScroller::OnClick_Row() { StartRoutine(ClickIE()); }

engine::Routine UpgradeItemScroller::ClickIE() {
  const ShopHandler* shop = ShopHandler::Instance();
  const bool payable =
      shop && shop->IsBuyable(idNumber, static_cast<int16_t>(powerLevelNumber), costNumber);
  // The name's colour is restored to all three texts; the price gets its own colour back from
  // SetUpTextStatus, which both outcomes of ConfirmAction reach.
  const engine::Color remembered = tmpPowerType ? tmpPowerType->color : engine::Color::White();
  const engine::Color flash = payable ? engine::Color::White() : NOT_PAYABLE;
  for (engine::Text* t : {tmpCost.get(), tmpPowerType.get(), tmpTextLevel.get()})
    if (t) t->color = flash;
  // The check above only picks the flash colour. ConfirmAction asks the shop again, as the balance
  // can change during this wait.
  co_await engine::WaitSeconds{FLASH_SECONDS};
  for (engine::Text* t : {tmpCost.get(), tmpPowerType.get(), tmpTextLevel.get()})
    if (t) t->color = remembered;
  (void)ConfirmAction();
}

bool UpgradeItemScroller::ConfirmAction() {
  ShopHandler* shop = ShopHandler::Instance();
  const auto level = static_cast<int16_t>(powerLevelNumber);
  // The buy call stands last, so a maxed row or a missing shop never reaches it.
  if (powerLevelNumber < maxLevelNumber && shop &&
      shop->OnUpgradeItemBuy(idNumber, level, costNumber)) {
    int16_t next = level;
    // The lock is read after the purchase. If it is still true on a mutate level, the level stays
    // and only the price is reloaded; otherwise level 7 becomes 8.
    if (!(CheckMutateLevel::IsMutateLevel(level) && LockOf(idNumber))) {
      powerLevelNumber = level + 1;
      next = static_cast<int16_t>(powerLevelNumber);
    }
    UpdateNewLevel(idNumber, next);
    SetUpBtnStatus();
    engine::AudioManager::Play(AudioKey::AUDIO_KEY_UPGRADE_SUCCESS);
    if (idNumber == 0) engine::AudioManager::Play(AudioKey::AUDIO_KEY_UPGRAGE_ZOMBIE_COUNT);
    return true;
  }
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_UPGRADE_FAIL);
  if (ObserverListener* hub = ObserverListener::Instance();
      hub && hub->OnBuyClickFail.HasListeners())
    hub->OnBuyClickFail.Raise();
  SetUpTextStatus();
  return false;
}

void UpgradeItemScroller::UpdateNewLevel(int16_t indexUpgrade, int16_t levelToGet) {
  UpgradeLevelHandler* upgrades = UpgradeLevelHandler::Instance();
  // Without a handler the price becomes -1. powerLevelNumber isn't changed here, so the caller
  // sets it first for the colour check below.
  costNumber = upgrades ? upgrades->GetCostNextLevel(indexUpgrade, levelToGet) : -1;
  if (tmpCost) tmpCost->text = std::to_string(costNumber);
  if (tmpTextLevel) tmpTextLevel->text = "Lvl " + std::to_string(levelToGet);
  SetUpTextStatus();
}
