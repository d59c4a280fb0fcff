#pragma once
// The upgrade list: one row per stat, in stat order.
#include <vector>

#include "game/menus/AbstractScrollManager.h"
#include "game/progress/UpgradeItemData.h"

class UpgradeScrollManager : public AbstractScrollManager {
 public:
  std::vector<UpgradeItemData> upgradeDataList;

  // Reads the rows from the upgrade handler and fills the list.
  void CrawDataFromFile();
  engine::GameObject* OnGetItemByIndex(engine::RecycledListView& listView2, int index) override;

 protected:
  void SetUpList() override { CrawDataFromFile(); }
};
