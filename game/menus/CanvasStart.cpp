/*
 * Runs the start menu: its counters and buy signs, the music switch, the pop-ups and the gift
 * advert. Start restores the music choice, draws the counters, then opens the pop-up that the
 * navigator's start-load option asks for. While the menu is enabled, currency events redraw the
 * counter and signs, so code here that changes the wallet raises that event instead of updating
 * them itself. CloseTopPopUp takes open windows away one layer at a time.
 */
#include "game/menus/CanvasStart.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RichText.h"
#include "game/ads/WatchAds.h"
#include "game/foundation/NavigateScene.h"
#include "game/foundation/ObserverListener.h"
#include "game/foundation/StorageKey.h"
#include "game/menus/PopUpSelectLevel.h"
#include "game/menus/WindowFailConnection.h"
#include "game/menus/WindowInforGift.h"
#include "game/menus/WindowLevelInfor.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/LevelHandler.h"
#include "game/progress/ScoreHandler.h"

// Trigger ids come from these names, so the animator controllers driven here must spell their
// triggers exactly this way.
const int CanvasStart::Open = engine::Animator::StringToHash("Open");
const int CanvasStart::Close = engine::Animator::StringToHash("Close");

namespace {
// An unset reference is skipped, so a scene may leave out an optional button or pop-up.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
// Looks at the object's own flag, not at whether its parents are active.
bool IsShown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
}  // namespace

void CanvasStart::Start() {
  // The stored value counts as "muted": 0, also the default on a first run, means music on, and
  // anything else means off. The click handlers are reused here, so the buttons and volumes match
  // the setting and it is stored again.
  if (engine::PlayerPrefs::GetInt(StorageKey::KEY_STORE_MUSIC, 0) != 0)
    OnClick_CloseMusic();
  else
    OnClick_OpenMusic();
  // No currency event has to arrive for the first drawing, so the three handlers are called
  // directly; Brain is the value that none of them ignores.
  SetTextCurrencyCount(CurrencyIndex::Brain);
  SetSkinSignBuyable(CurrencyIndex::Brain);
  SetUpgradeSignBuyable(CurrencyIndex::Brain);
  Show(developerButtons, developerMode);

  const NavigateScene* nav = NavigateScene::Instance();
  // Without a navigator the plain menu opens.
  const auto option = nav ? nav->StartLoadOption : SpecialLoadStartScene::NormalLoad;
  switch (option) {
    case SpecialLoadStartScene::NormalLoad:
      break;
    case SpecialLoadStartScene::LoadWithUpgrade:
      OpenCanvasStart_WithUpgradePopUp();
      break;
    case SpecialLoadStartScene::LoadWithSelectLevel: {
      const DataInGameHandler* data = DataInGameHandler::Instance();
      const int id = data ? data->IdLevelToPlay : 0;
      const LevelHandler* levels = LevelHandler::Instance();
      const int count = levels ? static_cast<int>(levels->levelArrData.size()) : 0;
      // A missing level list counts as 0 levels and so rejects every id. With 20 levels, ids 0 to
      // 19 pass and 20 falls back to the plain menu.
      if (id < 0 || id >= count) {
        // A level the list does not hold has no window to show.
        engine::Debug::LogWarning("CanvasStart: level " + std::to_string(id) +
                                  " is not in the level list; opening the plain start menu");
        break;
      }
      OpenCanvasStart_WithLevelInfor(id);
      break;
    }
    case SpecialLoadStartScene::LoadWithMap:
      OpenCanvasStart_WithLevelSelectPopUp();
      break;
    default:
      engine::Debug::LogWarning("CanvasStart: unknown start-load option " +
                                std::to_string(static_cast<int>(option)) +
                                "; opening the plain start menu");
      break;
  }
}

void CanvasStart::OnEnable() {
  ObserverListener* hub = ObserverListener::Instance();
  if (!hub) return;
  subscriptions_[0] = hub->OnBuyClickFail.Connect(this, &CanvasStart::OnBuyClickFail);
  // Three separate connections to one event, each kept in its own slot so that OnDisable can
  // release it.
  subscriptions_[1] = hub->OnChangeCurrency.Connect(this, &CanvasStart::SetTextCurrencyCount);
  subscriptions_[2] = hub->OnChangeCurrency.Connect(this, &CanvasStart::SetSkinSignBuyable);
  subscriptions_[3] = hub->OnChangeCurrency.Connect(this, &CanvasStart::SetUpgradeSignBuyable);
}

void CanvasStart::OnDisable() {
  for (engine::Connection& c : subscriptions_) c.Reset();
}

// --- start-load routines ---
void CanvasStart::OpenCanvasStart_WithUpgradePopUp() { StartRoutine(UpgradeOpenIE()); }
void CanvasStart::OpenCanvasStart_WithLevelSelectPopUp() { StartRoutine(MapOpenIE()); }
// The id is checked by Start, not here; another caller has to pass one that the level list holds.
void CanvasStart::OpenCanvasStart_WithLevelInfor(int idLevel) {
  StartRoutine(LevelInforIE(idLevel));
}

engine::Routine CanvasStart::UpgradeOpenIE() {
  // The pop-up opens at the next fixed step instead of inside Start, as in the other two
  // start-load routines.
  co_await engine::NextFixedStep{};
  OnClick_OpenUpgradePopUp();
}

engine::Routine CanvasStart::MapOpenIE() {
  co_await engine::NextFixedStep{};
  OnClick_Play();
}

engine::Routine CanvasStart::LevelInforIE(int idLevel) {
  co_await engine::NextFixedStep{};
  // Goes the way a player would: first the level pop-up is shown, then the level is picked on it.
  // If the component is missing, the pop-up stays open without a level window.
  OnClick_Play();
  PopUpSelectLevel* select =
      popUpSelectedLevel ? popUpSelectedLevel->GetComponent<PopUpSelectLevel>() : nullptr;
  if (!select) {
    engine::Debug::LogError("CanvasStart: the level pop-up has no PopUpSelectLevel");
    co_return;
  }
  select->OnClickLevelSelected(idLevel);
}

// --- refresh ---
void CanvasStart::SetTextCurrencyCount(CurrencyIndex index) {
  // Other currencies leave this text alone, since it shows brains only.
  if (index != CurrencyIndex::Brain || !txtBrainCounts) return;
  const ScoreHandler* score = ScoreHandler::Instance();
  const int brains = score ? score->GetAnCurrency(CurrencyIndex::Brain) : 0;
  txtBrainCounts->text = "Brains: <color=#1BFF00>" + std::to_string(brains) + "</color>";
}

void CanvasStart::SetSkinSignBuyable(CurrencyIndex index) {
  if (index != CurrencyIndex::Brain || !skinSignBuyable) return;
  const ScoreHandler* score = ScoreHandler::Instance();
  // Without a score handler the sign is hidden.
  skinSignBuyable->SetActive(score && score->IsSkinBuyAble());
}

// Unlike the skin sign, this one ignores which currency changed and checks again on every change.
void CanvasStart::SetUpgradeSignBuyable(CurrencyIndex) {
  if (!upgradeSignBuyable) return;
  const ScoreHandler* score = ScoreHandler::Instance();
  upgradeSignBuyable->SetActive(score && score->IsUpgradeBuyable());
}

// --- music ---
void CanvasStart::OnClick_OpenMusic() {
  Show(btnOpenMusic, false);
  Show(btnCloseMusic, true);
  // Both volumes move together with the buttons and the stored setting; changing one alone would
  // leave the menu out of step with what is heard or with the next start.
  engine::AudioManager::SetMasterVolume(1.0f);
  engine::AudioManager::SetMusicVolume(1.0f);
  (void)engine::PlayerPrefs::SetInt(StorageKey::KEY_STORE_MUSIC, 0);
}

void CanvasStart::OnClick_CloseMusic() {
  Show(btnOpenMusic, true);
  Show(btnCloseMusic, false);
  engine::AudioManager::SetMasterVolume(0.0f);
  engine::AudioManager::SetMusicVolume(0.0f);
  (void)engine::PlayerPrefs::SetInt(StorageKey::KEY_STORE_MUSIC, 1);
}

// --- pop-ups ---
void CanvasStart::OnClick_Play() { Show(popUpSelectedLevel, true); }
void CanvasStart::OnClick_CloseSelectLevelPopUp() { Show(popUpSelectedLevel, false); }

void CanvasStart::OnClick_OpenSkinPopUp() {
  Show(popUpSkin, true);
  if (decorationAnim) decorationAnim->SetTrigger(Open);
}

void CanvasStart::OnClick_CloseSkinPopUp() {
  // With a running animator this only fires the trigger and leaves the object active, so hiding it
  // is up to the closing animation. Without one nothing would play, so the pop-up is hidden
  // directly.
  if (skinPopUpTransition && skinPopUpTransition->isActiveAndEnabled())
    skinPopUpTransition->SetTrigger(Close);
  else
    Show(popUpSkin, false);
  if (decorationAnim) decorationAnim->SetTrigger(Close);
}

void CanvasStart::OnClick_OpenUpgradePopUp() { Show(popUpUpgrade, true); }

void CanvasStart::OnClick_CloseUpgradePopUp() {
  // Same choice as for the skin pop-up: animate if the animator can run, otherwise hide at once.
  if (upgradePopUpTransition && upgradePopUpTransition->isActiveAndEnabled())
    upgradePopUpTransition->SetTrigger(Close);
  else
    Show(popUpUpgrade, false);
}

void CanvasStart::OnBuyClickFail() { Show(popUpBonusOnAds, true); }

// --- gift ---
void CanvasStart::OnClick_Gift() {
  // The reference is tested again when the advert ends, because the menu may be gone by then.
  engine::Ref<CanvasStart> self(this);
  (void)WindowFailConnection::WatchAdsOrTell(
      failConnectionNetworkInfor.get(),
      [self] {
        if (self) self->WatchGiftAdsSuccess();
      },
      WatchAds::WHERE_GIFT);
}

void CanvasStart::WatchGiftAdsSuccess() {
  ScoreHandler* score = ScoreHandler::Instance();
  if (!score) return;
  // The gift is generated before the event below is raised, so the listeners read the wallet after
  // it. The event names Brain whatever the gift was, because the brain counter and the skin sign
  // ignore other currencies.
  WindowInforGift::Show(windowInforGift.get(), score->GenerateGift());
  if (ObserverListener* hub = ObserverListener::Instance();
      hub && hub->OnChangeCurrency.HasListeners())
    hub->OnChangeCurrency.Raise(CurrencyIndex::Brain);
}

// --- developer ---
void CanvasStart::OnClick_Cheat() {
  if (ScoreHandler* score = ScoreHandler::Instance()) score->AddResourceCheat();
  // The wallet changed: the counter and the signs follow.
  if (ObserverListener* hub = ObserverListener::Instance();
      hub && hub->OnChangeCurrency.HasListeners())
    hub->OnChangeCurrency.Raise(CurrencyIndex::Brain);
}

void CanvasStart::OnClick_Reset() {
  // Only stored keys are deleted; values already loaded are not touched here. Without a navigator
  // the game keeps running with them.
  for (const char* key : StorageKey::RESET_KEYS_IN_ORDER) (void)engine::PlayerPrefs::DeleteKey(key);
  if (NavigateScene* nav = NavigateScene::Instance()) nav->QuitGame();
}

// --- closing with Esc / back ---
bool CanvasStart::CloseTopPopUp() {
  // Closes at most one layer per call and returns true if it did; false means nothing was open and
  // the caller may act on the key itself. The order of the checks is the order of closing: with
  // the connection notice over a level window on the level pop-up, three calls close the notice,
  // the window and then the pop-up.
  if (IsShown(windowInforGift)) {
    // Goes through the window's own confirm handler, so its work is not skipped; plain hiding is
    // the fallback.
    if (auto* window = windowInforGift->GetComponent<WindowInforGift>())
      window->OnClick_Confirm();
    else
      windowInforGift->SetActive(false);
    return true;
  }
  if (IsShown(failConnectionNetworkInfor)) {
    failConnectionNetworkInfor->SetActive(false);
    return true;
  }
  if (IsShown(popUpBonusOnAds)) {
    popUpBonusOnAds->SetActive(false);
    return true;
  }
  if (IsShown(popUpSelectedLevel)) {
    auto* select = popUpSelectedLevel->GetComponent<PopUpSelectLevel>();
    // The level window belongs to the level pop-up, so it is closed first and the pop-up stays for
    // the next call.
    if (select && select->levelInforWindow && select->levelInforWindow->activeSelf()) {
      if (auto* window = select->levelInforWindow->GetComponent<WindowLevelInfor>())
        window->OnClickCloseWindow();
      else
        select->levelInforWindow->SetActive(false);
      return true;
    }
    OnClick_CloseSelectLevelPopUp();
    return true;
  }
  // The upgrade and skin pop-ups close through their button handlers, so Esc plays the same
  // animation as a click.
  if (IsShown(popUpUpgrade)) {
    OnClick_CloseUpgradePopUp();
    return true;
  }
  if (IsShown(popUpSkin)) {
    OnClick_CloseSkinPopUp();
    return true;
  }
  return false;
}
