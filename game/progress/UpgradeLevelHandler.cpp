/*
 * Holds the level and the lock flag of each stat, stores them as two separate lists, and works out
 * step prices from the stat table. Awake loads both lists, repairing them where needed, or creates
 * them. At a mutate level the flag decides the currency: set means a gene step is due, clear means
 * a brain step. A purchase stores the flipped flag through SavePurchasedStep, and the re-pricing
 * in GetCostNextLevel then flips the one in memory, so each purchase needs exactly one such call
 * to keep both equal.
 */
#include "game/progress/UpgradeLevelHandler.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/StatUpgradeSheet.h"
#include "game/foundation/StorageKey.h"
#include "game/progress/CheckMutateLevel.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/SavedList.h"
#include "game/progress/TableRows.h"

using engine::PlayerPrefs;

namespace {

bool InRange(int16_t index) {
  return index >= 0 && index < static_cast<int16_t>(UpgradeLevelHandler::STAT_COUNT);
}

// A cost of -1 in the table marks the level at which a stat ends. An unknown index gives the same
// -1, so callers treat it as having no next step.
int16_t CostColumn(const StatUpgradeSheet& row, int16_t index) {
  switch (index) {
    case UpgradeKey::THROW_DAMAGE:
      return row.throwDamageCost;
    case UpgradeKey::SPEED_ZOMBIE:
      return row.speedCost;
    case UpgradeKey::HEALTH_ZOMBIE:
      return row.healthCost;
    case UpgradeKey::BOUNCE_TIMES:
      return row.bounceCost;
    case UpgradeKey::FIRE_RATE:
      return row.fireRateCost;
    default:
      return -1;
  }
}

}  // namespace

void UpgradeLevelHandler::Awake() {
  CustomPersistentSingleton<UpgradeLevelHandler>::Awake();
  // Another instance that did not become the singleton must not load or overwrite the stored
  // lists.
  if (!IsInstance()) return;
  const bool hasLevels = PlayerPrefs::HasKey(StorageKey::KEY_STORE_UPGRADE_LIST);
  const bool hasLocks = PlayerPrefs::HasKey(StorageKey::KEY_STORE_UPGRADE_LOCKSTATUS);
  // Both keys absent means a fresh start, which is set up without a warning.
  if (!hasLevels && !hasLocks) {
    GenerateUpgradeLevelArrData();
    return;
  }
  // One key lost must not cost the player the other: only the missing one starts again.
  levelUpgradeArr.fill(0);
  // Clearing both arrays first gives the missing list its starting values, which are then saved
  // below.
  levelLockStatusArr.fill(false);
  if (hasLevels) {
    LoadStoredLevels();
  } else {
    engine::Debug::LogWarning(std::string("Stored \"") + StorageKey::KEY_STORE_UPGRADE_LIST +
                              "\" is missing; the upgrade levels start from 0");
    SaveLevelUpgradeInfo();
  }
  if (hasLocks) {
    LoadStoredLocks();
  } else {
    engine::Debug::LogWarning(std::string("Stored \"") + StorageKey::KEY_STORE_UPGRADE_LOCKSTATUS +
                              "\" is missing; no upgrade is locked");
    SaveLockStatusInfor();
  }
}

void UpgradeLevelHandler::GenerateUpgradeLevelArrData() {
  levelUpgradeArr.fill(0);
  levelLockStatusArr.fill(false);
  // Groups both lists in one batch, so that levels are not stored without their flags.
  PlayerPrefs::Batch batch;
  SaveLevelUpgradeInfo();
  SaveLockStatusInfor();
  batch.Commit();
}

void UpgradeLevelHandler::LoadStoredLevels() {
  // The lambda rejects negative levels. A false result means the stored list needed repair, and it
  // leads to the write at the end.
  bool clean = SavedList::ReadFixed(StorageKey::KEY_STORE_UPGRADE_LIST, levelUpgradeArr,
                                    [](int16_t level) { return level >= 0; });
  // A level beyond what the table allows comes down to the table's last level.
  if (TableRows<StatUpgradeSheet>::Count() > 0) {
    for (int16_t i = 0; i < static_cast<int16_t>(STAT_COUNT); ++i) {
      const int16_t top = TopLevel(i);
      if (levelUpgradeArr[i] <= top) continue;
      engine::Debug::LogWarning(std::string("Stored \"") + StorageKey::KEY_STORE_UPGRADE_LIST +
                                "\": " + GetStatName(i) + " level " +
                                std::to_string(levelUpgradeArr[i]) +
                                " is beyond the table; set to " + std::to_string(top));
      levelUpgradeArr[i] = top;
      clean = false;
    }
  }
  if (!clean) SaveLevelUpgradeInfo();
}

int16_t UpgradeLevelHandler::TopLevel(int16_t index) {
  const int32_t max = GetMaxLevel(index);
  // GetMaxLevel gives 0 when it finds no end mark, and then the last row is the limit: 20 rows
  // without a -1 allow levels up to 19.
  if (max > 0) return static_cast<int16_t>(max);
  return static_cast<int16_t>(std::max<int32_t>(0, TableRows<StatUpgradeSheet>::Count() - 1));
}

void UpgradeLevelHandler::LoadStoredLocks() {
  if (!SavedList::ReadFixed(StorageKey::KEY_STORE_UPGRADE_LOCKSTATUS, levelLockStatusArr,
                            [](bool) { return true; })) {
    SaveLockStatusInfor();
  }
}

void UpgradeLevelHandler::SaveLevelUpgradeInfo() {
  PlayerPrefs::SetString(StorageKey::KEY_STORE_UPGRADE_LIST, JsonHelper::ToJson(levelUpgradeArr));
}

void UpgradeLevelHandler::SaveLevelUpgradeInfo(int16_t id, int16_t levelToSave) {
  if (!InRange(id)) return;
  // Only the upper and lower bounds of id are checked; the level is stored as the caller passes
  // it.
  levelUpgradeArr[id] = levelToSave;
  SaveLevelUpgradeInfo();
}

void UpgradeLevelHandler::SaveLockStatusInfor() {
  PlayerPrefs::SetString(StorageKey::KEY_STORE_UPGRADE_LOCKSTATUS,
                         JsonHelper::ToJson(levelLockStatusArr));
}

bool UpgradeLevelHandler::GetLockStatusOfUpgradeElement(int16_t upgradeKey) const {
  // The range test comes first and guards the array access, so an unknown stat simply reads as
  // unlocked.
  return InRange(upgradeKey) && levelLockStatusArr[upgradeKey];
}

void UpgradeLevelHandler::ToggleLockStatusOfUpgradeElement(int16_t upgradekey) {
  if (!InRange(upgradekey)) return;
  levelLockStatusArr[upgradekey] = !levelLockStatusArr[upgradekey];
  SaveLockStatusInfor();
}

int16_t UpgradeLevelHandler::GetCostNextLevel(int16_t indexUpgrade, int16_t levelToGet) {
  const bool mutate = CheckMutateLevel::IsMutateLevel(levelToGet);
  // Asking for a price changes state here: the flag is flipped and saved. If 5 is a mutate level
  // and the flag is clear, the first call sets it and returns the gene cost, and a second call
  // clears it and returns the brain cost. Code that only wants to look at a price should use
  // GetBrainCost or CrawDataFromFile instead.
  if (mutate) ToggleLockStatusOfUpgradeElement(indexUpgrade);
  if (!InRange(indexUpgrade)) return -1;
  if (mutate && levelLockStatusArr[indexUpgrade]) {
    return CheckMutateLevel::GetMutateLevelCost(levelToGet, GeneKindOf(indexUpgrade));
  }
  return GetBrainCost(indexUpgrade, levelToGet);
}

std::vector<UpgradeCraw> UpgradeLevelHandler::CrawDataFromFile() {
  // The store is the truth; memory only stands in for a key that went missing meanwhile.
  if (PlayerPrefs::HasKey(StorageKey::KEY_STORE_UPGRADE_LIST)) {
    // This can write as well as read, because levels that need repair are saved again.
    LoadStoredLevels();
  } else {
    SaveLevelUpgradeInfo();
  }
  std::vector<UpgradeCraw> rows;
  rows.reserve(STAT_COUNT);
  for (int16_t i = 0; i < static_cast<int16_t>(STAT_COUNT); ++i) {
    const int16_t level = levelUpgradeArr[i];
    // Each row first gets its brain price, which is -1 for a stat that has reached its end.
    rows.emplace_back(GetStatName(i), level, GetBrainCost(i, level), GetMaxLevel(i));
  }
  for (int16_t i = 0; i < static_cast<int16_t>(STAT_COUNT); ++i) {
    const int16_t level = levelUpgradeArr[i];
    // Replaces the price where a gene step is due. The flags are only read, so rebuilding the list
    // does not disturb the alternation that GetCostNextLevel drives.
    if (CheckMutateLevel::IsMutateLevel(level) && levelLockStatusArr[i]) {
      rows[i].Cost = CheckMutateLevel::GetMutateLevelCost(level, GeneKindOf(i));
    }
  }
  return rows;
}

void UpgradeLevelHandler::SavePurchasedStep(int16_t id, int16_t storedLevel,
                                            int16_t nextShownLevel) {
  if (!InRange(id)) return;
  levelUpgradeArr[id] = storedLevel;
  // The flag is flipped in memory by the list's re-pricing right after the purchase; the
  // store gets the flipped flag now, with the payment.
  std::array<bool, STAT_COUNT> stored = levelLockStatusArr;
  // If 5 is a mutate level, arriving there by a brain step stores a set flag, and paying the genes
  // at 5 stores a clear one. Other levels leave the flag as it is.
  if (CheckMutateLevel::IsMutateLevel(nextShownLevel)) stored[id] = !stored[id];
  // Levels and flags belong together: a new level with the old flag would ask for the wrong
  // currency after a restart.
  PlayerPrefs::Batch batch;
  SaveLevelUpgradeInfo();
  PlayerPrefs::SetString(StorageKey::KEY_STORE_UPGRADE_LOCKSTATUS, JsonHelper::ToJson(stored));
  batch.Commit();
}

const char* UpgradeLevelHandler::GetStatName(int16_t index) {
  switch (index) {
    case UpgradeKey::THROW_DAMAGE:
      return THROW_DAME;
    case UpgradeKey::SPEED_ZOMBIE:
      return SPEED;
    case UpgradeKey::HEALTH_ZOMBIE:
      return ZOMBIE_HP;
    case UpgradeKey::BOUNCE_TIMES:
      return BOUNCE_TIME;
    case UpgradeKey::FIRE_RATE:
      return FIRE_RATE;
    default:
      return "";
  }
}

int16_t UpgradeLevelHandler::GetBrainCost(int16_t index, int16_t level) {
  // The level is the row key, and the row holds the price of leaving that level. A level past the
  // table has no row and gives -1.
  const StatUpgradeSheet* row = TableRows<StatUpgradeSheet>::Find(level);
  return row ? CostColumn(*row, index) : -1;
}

int32_t UpgradeLevelHandler::GetMaxLevel(int16_t index) {
  const int16_t count = TableRows<StatUpgradeSheet>::Count();
  for (int16_t k = 0; k < count; ++k) {
    const StatUpgradeSheet* row = TableRows<StatUpgradeSheet>::Find(k);
    // The first row with -1 is the level that can no longer be left: if rows 0 to 11 have prices
    // and row 12 has -1, the maximum is 12.
    if (row && CostColumn(*row, index) == -1) return k;
  }
  return 0;
}

CurrencyIndex UpgradeLevelHandler::GeneKindOf(int16_t index) {
  // The cast relies on the gene kinds in CurrencyIndex standing in stat order from value 1, so
  // index 2 gives value 3. Reordering either enum would charge the wrong gene.
  return InRange(index) ? static_cast<CurrencyIndex>(index + 1) : CurrencyIndex::ThrowDamageGene;
}
