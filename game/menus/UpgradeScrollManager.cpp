/*
 * Copies the upgrade handler's rows into upgradeDataList, then gives the list their count, so that
 * OnGetItemByIndex can fill a recycled row from the entry at the same index.
 */
#include "game/menus/UpgradeScrollManager.h"

#include "engine/core/GameObject.h"
#include "game/menus/UpgradeItemScroller.h"
#include "game/progress/UpgradeLevelHandler.h"

void UpgradeScrollManager::CrawDataFromFile() {
  upgradeDataList.clear();
  if (UpgradeLevelHandler* upgrades = UpgradeLevelHandler::Instance()) {
    const auto rows = upgrades->CrawDataFromFile();
    // The position becomes the Id, which the row later passes to the shop and the lock check, so
    // reordering the handler's rows would change which stat a tap buys.
    for (size_t i = 0; i < rows.size(); ++i)
      upgradeDataList.emplace_back(static_cast<int16_t>(i), rows[i].PowerType, rows[i].Level,
                                   rows[i].Cost, rows[i].MaxLevel);
  }
  InitializeList(static_cast<int>(upgradeDataList.size()));
}

engine::GameObject* UpgradeScrollManager::OnGetItemByIndex(engine::RecycledListView& listView2,
                                                           int index) {
  if (index < 0 || index >= static_cast<int>(upgradeDataList.size())) return nullptr;
  engine::GameObject* row = listView2.NewListViewItem("Row");
  if (!row) return nullptr;
  const UpgradeItemData& d = upgradeDataList[index];
  if (auto* item = row->GetComponent<UpgradeItemScroller>())
    item->SetUpToShow(d.Id, d.PowerType, d.Level, d.Cost, d.MaxLevel);
  return row;
}
