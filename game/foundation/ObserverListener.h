#pragma once
// The game's event hub. Raisers and listeners know only the hub. Listeners subscribe a bound
// method of their own object and unsubscribe the same pair before they go, so no callback
// outlives its object. Callbacks run in subscription order.
#include <cstdint>

#include "engine/core/Event.h"
#include "game/foundation/CurrencyIndex.h"
#include "game/foundation/CustomPersistentSingleton.h"
#include "game/foundation/DifficultyIndex.h"

class ObserverListener : public CustomPersistentSingleton<ObserverListener> {
 public:
  engine::Event<CurrencyIndex> OnChangeCurrency;
  engine::Event<int16_t, int16_t> OnMissionExecute;  // mission id (IDMission), amount
  engine::Event<> OnResetDataToGoInGame;
  engine::Event<int16_t, int16_t> OnChangeInGameValue;  // stat index (UpgradeKey), new level
  engine::Event<int16_t> OnSkinItemSwitch;              // skin id
  engine::Event<int16_t> OnSkinItemBuy;                 // skin id
  engine::Event<> OnBuyClickFail;
  engine::Event<int16_t, DifficultyIndex> OnLevelDifficultySelected;  // level id, difficulty
};
