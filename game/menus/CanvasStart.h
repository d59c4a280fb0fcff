#pragma once
// The start menu's controller: the brain counter, the music switch, the signs that something
// can be bought, the buttons that open the skin, upgrade and level pop-ups, the gift for an
// advert, the bonus-ads pop-up on a failed purchase and the two developer buttons. Reopens the
// pop-up that the start-load option names when the menu is loaded.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/foundation/CurrencyIndex.h"

namespace engine {
class Animator;
class GameObject;
class RichText;
}  // namespace engine

class CanvasStart : public engine::Behaviour {
 public:
  static const int Open;   // id of the trigger "Open"
  static const int Close;  // id of the trigger "Close"
  // The developer buttons (cheat, reset) are shown only when the game runs with --dev.
  static inline bool developerMode = false;

  // Set with the scene.
  engine::Ref<engine::Animator> decorationAnim;
  engine::Ref<engine::GameObject> btnOpenMusic;   // shown while music is off
  engine::Ref<engine::GameObject> btnCloseMusic;  // shown while music is on
  engine::Ref<engine::GameObject> skinSignBuyable;
  engine::Ref<engine::GameObject> upgradeSignBuyable;
  engine::Ref<engine::RichText> txtBrainCounts;
  engine::Ref<engine::GameObject> popUpSkin;
  engine::Ref<engine::Animator> skinPopUpTransition;
  engine::Ref<engine::GameObject> popUpUpgrade;
  engine::Ref<engine::Animator> upgradePopUpTransition;
  engine::Ref<engine::GameObject> popUpSelectedLevel;
  engine::Ref<engine::GameObject> popUpBonusOnAds;
  engine::Ref<engine::GameObject> windowInforGift;
  engine::Ref<engine::GameObject> failConnectionNetworkInfor;  // also tells of no advert
  engine::Ref<engine::GameObject> developerButtons;            // holds the cheat and reset buttons

  // Buttons.
  void OnClick_Play();
  void OnClick_CloseSelectLevelPopUp();
  void OnClick_OpenMusic();
  void OnClick_CloseMusic();
  void OnClick_OpenSkinPopUp();
  void OnClick_CloseSkinPopUp();
  void OnClick_OpenUpgradePopUp();
  void OnClick_CloseUpgradePopUp();
  void OnClick_Gift();
  void OnClick_Cheat();
  void OnClick_Reset();

  // Open the menu on a pop-up, one physics step from now.
  void OpenCanvasStart_WithUpgradePopUp();
  void OpenCanvasStart_WithLevelSelectPopUp();
  void OpenCanvasStart_WithLevelInfor(int idLevel);

  // Hub handlers.
  void OnBuyClickFail();
  void SetTextCurrencyCount(CurrencyIndex index);
  void SetSkinSignBuyable(CurrencyIndex index);
  void SetUpgradeSignBuyable(CurrencyIndex index);

  void WatchGiftAdsSuccess();
  // Closes the pop-up on top (gift window, bonus pop-up, level window, level pop-up, upgrade or
  // skin pop-up); false when none was open. Esc and a gamepad's back button.
  [[nodiscard]] bool CloseTopPopUp();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine UpgradeOpenIE();
  engine::Routine MapOpenIE();
  engine::Routine LevelInforIE(int idLevel);
  std::array<engine::Connection, 4> subscriptions_;
};
