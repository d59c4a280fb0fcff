#pragma once
// The five upgradable stats: their stored levels and lock flags, and the price of each step.
// Levels and flags are loaded when the handler is created, so they are ready before any
// component starts; every change is stored at once.
#include <array>
#include <cstdint>
#include <vector>

#include "game/foundation/CurrencyIndex.h"
#include "game/foundation/CustomPersistentSingleton.h"
#include "game/foundation/UpgradeKey.h"
#include "game/progress/UpgradeCraw.h"

class UpgradeLevelHandler : public CustomPersistentSingleton<UpgradeLevelHandler> {
 public:
  // Row titles of the upgrade list, by stat index.
  static constexpr const char* THROW_DAME = "Throw damage";
  static constexpr const char* SPEED = "Speed";
  static constexpr const char* ZOMBIE_HP = "HP";
  static constexpr const char* BOUNCE_TIME = "Bounce";
  static constexpr const char* FIRE_RATE = "Firerate";

  static constexpr size_t STAT_COUNT = UpgradeKey::TOTAL_UPGRADE_AMOUNT;

  // Level of each stat (index = UpgradeKey); stored under "LevelUpgrade". Levels only grow.
  std::array<int16_t, STAT_COUNT> levelUpgradeArr{};
  // Lock flag of each stat; stored under "LockUpgradeStatus". At a mutate level the step is
  // paid in genes while the flag is set and in brains while it is clear.
  std::array<bool, STAT_COUNT> levelLockStatusArr{};

  // All levels 0, all flags clear; both keys stored together.
  void GenerateUpgradeLevelArrData();
  std::array<int16_t, STAT_COUNT>& GetLevelUpgradeArray() { return levelUpgradeArr; }
  // Stores the levels (compact).
  void SaveLevelUpgradeInfo();
  // levels[id] = levelToSave, then stores; an id outside 0 to 4 changes nothing.
  void SaveLevelUpgradeInfo(int16_t id, int16_t levelToSave);
  // Stores the flags (compact).
  void SaveLockStatusInfor();
  // flags[upgradeKey]; false outside 0 to 4.
  bool GetLockStatusOfUpgradeElement(int16_t upgradeKey) const;
  // Flips flags[upgradekey] and stores them; an index outside 0 to 4 changes nothing.
  void ToggleLockStatusOfUpgradeElement(int16_t upgradekey);
  // Price of the step from levelToGet. At a mutate level this first flips the stat's flag
  // (the upgrade list calls it once after each purchase, for the level the row shows next);
  // then genes of the stat's kind while the flag is set, else brains. -1 for an index outside
  // 0 to 4 and for a level that is the stat's maximum (or has no table row).
  int16_t GetCostNextLevel(int16_t indexUpgrade, int16_t levelToGet);
  // The five rows of the upgrade list, after reloading the levels from the store.
  std::vector<UpgradeCraw> CrawDataFromFile();

  // Records a paid step: levels[id] = storedLevel, and stores the levels together with the
  // flags as the upgrade list's re-pricing of nextShownLevel will leave them (flipped for id
  // when nextShownLevel is a mutate level). The caller wraps this and the payment in one
  // PlayerPrefs::Batch, so a crash after the payment restarts at the paid-for state.
  void SavePurchasedStep(int16_t id, int16_t storedLevel, int16_t nextShownLevel);

  // The stat's title; "" outside 0 to 4.
  static const char* GetStatName(int16_t index);
  // Brain price of the step from level: the stat's cost column of StatUpgradeSheet row level;
  // -1 (the maximum) when that row or the index does not exist.
  static int16_t GetBrainCost(int16_t index, int16_t level);
  // The first level, walking the rows from 0, whose cost for the stat is -1; 0 when none.
  static int32_t GetMaxLevel(int16_t index);
  // The highest level a stored value may hold: GetMaxLevel, or the table's last row when no
  // row ends the stat.
  static int16_t TopLevel(int16_t index);
  // The stat's gene kind: index + 1, kind 1 for an index outside 0 to 4.
  static CurrencyIndex GeneKindOf(int16_t index);

 protected:
  // Creation step: the singleton rule, then the stored levels and flags (defaults when
  // either key is missing).
  void Awake() override;

 private:
  // Reads both keys, repairing what is damaged and writing the repairs back.
  void LoadStoredLevels();
  void LoadStoredLocks();
};
