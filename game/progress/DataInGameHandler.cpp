/*
 * Keeps the selected skin's art, the stat values and the tutorial and cleared flags ready for the
 * next run. InitValue fills the art, stats and tutorial flag at start-up from the skin and upgrade
 * handlers and the stored settings; later, hub events call the same setters, so both paths follow
 * one set of rules. The cleared flag is not part of start-up: it is computed on the reset event
 * from IdLevelToPlay and the difficulty held by DifficultHandler, so both must be set before that
 * event.
 */
#include "game/progress/DataInGameHandler.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/ResourceHandler.h"
#include "game/data/StatUpgradeSheet.h"
#include "game/foundation/ObserverListener.h"
#include "game/foundation/StorageKey.h"
#include "game/progress/DifficultHandler.h"
#include "game/progress/LevelHandler.h"
#include "game/progress/SkinHandler.h"
#include "game/progress/TableRows.h"
#include "game/progress/UpgradeLevelHandler.h"

using engine::PlayerPrefs;

namespace {

float StatValue(const StatUpgradeSheet& row, int16_t id) {
  switch (id) {
    case UpgradeKey::THROW_DAMAGE:
      return static_cast<float>(row.throwDamage);
    case UpgradeKey::SPEED_ZOMBIE:
      return row.speed;
    case UpgradeKey::HEALTH_ZOMBIE:
      return static_cast<float>(row.health);
    case UpgradeKey::BOUNCE_TIMES:
      return static_cast<float>(row.bounce);
    default:
      // SetValueInGame rejects ids outside the stat range, so from there only the one id not named
      // above gets here.
      return row.fireRate;
  }
}

}  // namespace

void DataInGameHandler::OnEnable() {
  if (ObserverListener* hub = ObserverListener::Instance()) {
    subscriptions_[0] = hub->OnSkinItemSwitch.Connect(this, &DataInGameHandler::SetSelectedItem);
    subscriptions_[1] = hub->OnChangeInGameValue.Connect(this, &DataInGameHandler::SetValueInGame);
    subscriptions_[2] = hub->OnResetDataToGoInGame.Connect(this, &DataInGameHandler::ResetData);
  }
}

void DataInGameHandler::OnDisable() {
  for (engine::Connection& c : subscriptions_) c.Reset();
}

void DataInGameHandler::Start() { InitValue(); }

void DataInGameHandler::InitValue() {
  // The selection comes from the skin handler's start-up; run it first if it has not run.
  if (SkinHandler* skins = SkinHandler::Instance()) {
    skins->EnsureInitialised();
    SetSelectedItem(skins->SelectedID);
  }
  if (const UpgradeLevelHandler* upgrades = UpgradeLevelHandler::Instance()) {
    // SetValueInGame leaves the old value when it finds no usable row, so clearing first makes
    // such a stat 0 instead of a leftover.
    upgradeValueArr.fill(0.0f);
    for (int16_t id = 0; id < UpgradeKey::TOTAL_UPGRADE_AMOUNT; ++id) {
      SetValueInGame(id, upgrades->levelUpgradeArr[id]);
    }
  }
  // Only the key's presence counts; the number stored under it is not read.
  IsTutorialPlayed = PlayerPrefs::HasKey(StorageKey::KEY_STORE_TUTORIAL);
}

void DataInGameHandler::SetWatchedTutorial() {
  PlayerPrefs::SetInt(StorageKey::KEY_STORE_TUTORIAL, 1);
  IsTutorialPlayed = true;
}

void DataInGameHandler::SetSelectedItem(int16_t itemID) {
  // Cleared before the lookups, so a missing handler or an unknown skin leaves no art instead of
  // the previous skin's.
  SkinTexture = nullptr;
  SkinMesh = nullptr;
  const ResourceHandler* resources = ResourceHandler::Instance();
  const SkinHandler* skins = SkinHandler::Instance();
  if (!resources || !skins) return;
  if (auto name = skins->GetSelectedSkinTextureName(itemID)) {
    SkinTexture = resources->GetSOSkinImageList().GetSkinTexture(*name);
  }
  if (auto name = skins->GetSelectedSkinMeshName(itemID)) {
    SkinMesh = resources->GetSOSkinMeshList().GetSkinMesh(*name);
  }
}

void DataInGameHandler::SetValueInGame(int16_t id, int16_t level) {
  if (id < 0 || id >= UpgradeKey::TOTAL_UPGRADE_AMOUNT) return;
  const StatUpgradeSheet* row = TableRows<StatUpgradeSheet>::Find(level);
  if (!row) {
    // Without a loaded table the holder has reported it already.
    const int16_t count = TableRows<StatUpgradeSheet>::Count();
    if (count == 0) return;
    // A level past the table plays at the table's highest row, never at a zero stat.
    const StatUpgradeSheet* top = nullptr;
    if (level > 0) {
      // Walks down to the first key that has a row: with 10 rows and level 12 it starts at 9, then
      // tries 8 and so on. A gap inside the table, say at level 5, falls back to 4 or lower the
      // same way.
      for (int16_t k = std::min<int16_t>(level, count - 1); k >= 0 && !top; --k)
        top = TableRows<StatUpgradeSheet>::Find(k);
    }
    // Reached for a level of 0 or below, or when no key tried has a row.
    if (!top) {
      engine::Debug::LogWarning("DataInGameHandler: no upgrade row for level " +
                                std::to_string(level) + " of stat " + std::to_string(id) +
                                "; its in-game value stays " +
                                std::to_string(upgradeValueArr[static_cast<size_t>(id)]));
      return;
    }
    engine::Debug::LogWarning("DataInGameHandler: no upgrade row for level " +
                              std::to_string(level) + " of stat " + std::to_string(id) +
                              "; the highest row, level " + std::to_string(top->level) +
                              ", is used");
    row = top;
  }
  upgradeValueArr[static_cast<size_t>(id)] = StatValue(*row, id);
}

void DataInGameHandler::CheckLevelCleared() {
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  LevelHandler* levels = LevelHandler::Instance();
  IsLevelCleared = false;
  if (!difficulty || !levels) return;
  levels->EnsureLoaded();
  const auto& list = levels->GetAllLevelArrData();
  if (IdLevelToPlay < 0 || static_cast<size_t>(IdLevelToPlay) >= list.size()) return;
  // With claimedState 2, difficulty values 0 and 1 count as cleared and 2 does not.
  IsLevelCleared = static_cast<int>(difficulty->Difficulty) <
                   list[static_cast<size_t>(IdLevelToPlay)].claimedState;
}
