#pragma once
// Base of the menu pop-ups that show the wallet: up to six labels, one per currency slot
// (brains, then the five genes); a label left unset is skipped. Refreshed while shown.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/foundation/CurrencyIndex.h"
#include "game/menus/ClosingAnimationListener.h"

namespace engine {
class Text;
}

class PopUpStart : public engine::Behaviour, public ClosingAnimationListener {
 public:
  engine::Ref<engine::Text> txtBrainsCount;
  engine::Ref<engine::Text> txtGeneStartSize;
  engine::Ref<engine::Text> txtGeneSpeed;
  engine::Ref<engine::Text> txtGeneHealth;
  engine::Ref<engine::Text> txtGeneBounceTime;
  engine::Ref<engine::Text> txtGeneFireRate;

  // Handler of OnChangeCurrency: slots 0 to 5 refresh their label; other values are ignored.
  void SetTextCurrencyCount(CurrencyIndex index);
  // End of the closing animation: false switches the pop-up's object off, true does nothing.
  void DisableObject(bool keepShown);
  void OnClosingAnimationEnd() override { DisableObject(false); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Text* LabelOf(int slot) const;
  engine::Connection currencyChange_;
};
