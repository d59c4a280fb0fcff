#pragma once
// The data of the run being prepared or played: the level to play, the tutorial flag, whether
// the level was cleared before, the selected skin's art and each stat's current value.
#include <array>
#include <cstdint>

#include "engine/core/Event.h"
#include "game/data/ArtAsset.h"
#include "game/foundation/CustomPersistentSingleton.h"
#include "game/foundation/UpgradeKey.h"

class DataInGameHandler : public CustomPersistentSingleton<DataInGameHandler> {
 public:
  bool IsTutorialPlayed = false;  // "Tutorial" is stored
  // The level to play was cleared at the chosen difficulty or a harder one.
  bool IsLevelCleared = false;
  // The selected skin's art, entries of ResourceHandler's catalogues; nullptr when none.
  const ArtAsset* SkinMesh = nullptr;
  const ArtAsset* SkinTexture = nullptr;
  // Value of each stat (index = UpgradeKey) at its current upgrade level.
  std::array<float, UpgradeKey::TOTAL_UPGRADE_AMOUNT> upgradeValueArr{};
  int16_t IdLevelToPlay = 0;  // memory only; 0 after a restart

  void SetIDLevelToPlay(int16_t idLevel) { IdLevelToPlay = idLevel; }
  // Stores "Tutorial" = 1.
  void SetWatchedTutorial();
  // Handler of OnSkinItemSwitch: the skin's texture and mesh, none for an unknown skin.
  void SetSelectedItem(int16_t itemID);
  // Handler of OnChangeInGameValue: upgradeValueArr[id] from the upgrade row of level. An id
  // outside 0 to 4, or a level without a row, changes nothing.
  void SetValueInGame(int16_t id, int16_t level);
  // Handler of OnResetDataToGoInGame.
  void ResetData() { CheckLevelCleared(); }
  // IsLevelCleared = difficulty < claimedState of the level to play (false without a record).
  void CheckLevelCleared();
  // Start-up: skin art (after the skin handler's start-up), stat values, tutorial flag.
  void InitValue();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  std::array<engine::Connection, 3> subscriptions_;
};
