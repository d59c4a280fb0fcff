#pragma once
// Takes the payments for upgrades and skins and announces them. Holds no data.
#include <cstdint>

#include "game/foundation/CustomPersistentSingleton.h"

class ShopHandler : public CustomPersistentSingleton<ShopHandler> {
 public:
  // Whether the wallet can pay price now: genes of the stat's kind when level is a mutate
  // level and the stat's lock flag is set, brains otherwise.
  bool IsBuyable(int16_t idUpgrade, int16_t level, int16_t price) const;

  // Pays one step of stat idUpgrade from level (the level the upgrade list shows). A brain
  // step stores level + 1; a gene step at a mutate level keeps the level (the brain step of
  // the same level follows), so list and store stay in step. Payment, level and lock flags
  // are stored in one batch. Then raises OnChangeInGameValue(idUpgrade, stored level) and
  // OnChangeCurrency(the currency paid).
  // Refused (false, nothing paid, stored or raised) when the wallet cannot pay, and also for a
  // stat outside 0 to 4, a negative price, a level that is not the stat's stored level, or a
  // stat at its maximum.
  bool OnUpgradeItemBuy(int16_t idUpgrade, int16_t level, int16_t price);

  // Pays price brains for a skin and raises OnSkinItemBuy(idSkin), which marks it bought;
  // payment and bought state are stored in one batch. Refused (false, nothing paid) when the
  // wallet cannot pay, and also for a negative price or a skin that has no record or is
  // already bought (paying for it could never be delivered).
  bool OnSkinItemBuy(int16_t idSkin, int price);
};
