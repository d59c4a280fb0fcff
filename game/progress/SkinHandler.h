#pragma once
// The zombie skins: which are bought ("SkinList", indented) and which one is worn
// ("SelectedImageId"), and the art names of a skin.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/foundation/CustomPersistentSingleton.h"
#include "game/progress/SkinDataCraw.h"
#include "game/progress/SkinStatus.h"

class SkinHandler : public CustomPersistentSingleton<SkinHandler> {
 public:
  // Read with this default, and stored as this, "SkinList" stands for an empty list.
  static constexpr const char* EMPTY_SKIN_LIST = "Nah, nothing here.";

  std::vector<int16_t> IDSkinList;  // ids of the skin table, keys 0 to count - 1
  int16_t SelectedID = -1;          // the worn skin, -1 for none
  // Bought state per skin, in skin-table order. After start-up it holds a record for every
  // skin of the table (see InitValue).
  std::vector<SkinStatus> skinStatusList;

  // Start-up: skin ids, selection, bought states. A stored "SkinList" that lacks skins of the
  // table (skins added later, a damaged or empty list) is completed with their default
  // (bought exactly when free) and written back, so a skin bought later always has a record.
  void InitValue();
  // InitValue unless the start-up already ran it (for readers that may come first).
  void EnsureInitialised() {
    if (!initialised) InitValue();
  }
  // The stored selection; without one (or one naming no skin of a loaded table), the first
  // free skin in key order, else -1, stored. With an empty skin table nothing is stored.
  int16_t GetSelectedSkinID();
  // The stored records in stored order (damaged records skipped), or the defaults of
  // InitJsonDataList when "SkinList" is absent. Reads only.
  std::vector<SkinStatus> GetJsonDataList() const;
  // The default list (bought exactly when free) as indented JSON; not stored.
  std::string InitJsonDataList() const;
  // Stores the list under "SkinList", indented.
  void SaveJsonDataList(const std::vector<SkinStatus>& skinDataList);
  std::vector<SkinStatus>& GetListSkinStatus() { return skinStatusList; }
  // Handler of OnSkinItemBuy: marks the first record of that skin bought and stores the list;
  // a skin already bought or without a record changes and stores nothing.
  void SetSkinJsonDataBought(int16_t idSkin);
  // Handler of OnSkinItemSwitch: SelectedID = itemID, stored.
  void SetSelectedItem(int16_t itemID);
  // Status (2 selected, 1 bought, 0 not), icon, cost and name of a skin; an unknown skin
  // gives no icon, cost 0 and no name.
  SkinDataCraw GetSkinDataListToShow(int16_t idData) const;
  // imageName / meshName of the skin's row; none for an unknown skin.
  std::optional<std::string> GetSelectedSkinTextureName(int16_t id) const;
  std::optional<std::string> GetSelectedSkinMeshName(int16_t id) const;

  // The first record of that skin, or nullptr.
  const SkinStatus* FindStatus(int16_t idSkin) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  // Appends the default record of every table skin that has none; true when any was added.
  bool CompleteFromTable();
  // Drops records of skins the loaded table lacks and merges duplicates (bought if any copy
  // is); true when the list changed.
  bool TrimToTable();
  // A selected skin that costs something and is not bought gives way to the first free one.
  void CheckSelectionOwned();
  bool initialised = false;
  std::array<engine::Connection, 2> subscriptions_;
};
