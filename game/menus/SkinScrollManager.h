#pragma once
// The skin list: one row per skin of the table. Plays the switch sound and refreshes the shown
// rows when a skin is put on.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "game/menus/AbstractScrollManager.h"

class SkinScrollManager : public AbstractScrollManager {
 public:
  std::vector<int16_t> idSkinList;

  void SetUpData();
  engine::GameObject* OnGetItemByIndex(engine::RecycledListView& listView2, int index) override;
  // Handler of OnSkinItemSwitch.
  void SetSelectedItem(int16_t idSkin);

 protected:
  void SetUpList() override { SetUpData(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Connection skinSwitch_;
};
