/*
 * Tracks which skins are bought and which one is selected, and joins both with the skin table for
 * display. InitValue reads the selection and the list, repairs the list against the table, and
 * only then checks that the selected skin is owned. From there on hub events drive the changes: a
 * purchase marks a record and a switch replaces SelectedID, each updating memory first and the
 * store right after. Lookups go by skin id, not by list position, so the order of the records does
 * not matter.
 */
#include "game/progress/SkinHandler.h"

#include <algorithm>
#include <climits>

#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/ResourceHandler.h"
#include "game/data/SkinListSheet.h"
#include "game/foundation/ObserverListener.h"
#include "game/foundation/StorageKey.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/TableRows.h"

using engine::PlayerPrefs;

namespace {

// The first row, walking keys 0 to count - 1, whose id is id.
const SkinListSheet* FindSkin(int16_t id) {
  const int16_t count = TableRows<SkinListSheet>::Count();
  for (int16_t k = 0; k < count; ++k) {
    const SkinListSheet* row = TableRows<SkinListSheet>::Find(k);
    if (row && row->id == id) return row;
  }
  return nullptr;
}

// The id of the first row in key order that costs nothing; -1 when none does.
int16_t FirstFreeSkin() {
  const int16_t count = TableRows<SkinListSheet>::Count();
  for (int16_t k = 0; k < count; ++k) {
    const SkinListSheet* row = TableRows<SkinListSheet>::Find(k);
    if (row && row->cost == 0) return row->id;
  }
  return -1;
}

}  // namespace

// A purchase event can arrive as soon as this has run, even before Start, which is why
// SetSkinJsonDataBought makes sure of the initialisation itself.
void SkinHandler::OnEnable() {
  if (ObserverListener* hub = ObserverListener::Instance()) {
    subscriptions_[0] = hub->OnSkinItemBuy.Connect(this, &SkinHandler::SetSkinJsonDataBought);
    subscriptions_[1] = hub->OnSkinItemSwitch.Connect(this, &SkinHandler::SetSelectedItem);
  }
}

void SkinHandler::OnDisable() {
  for (engine::Connection& c : subscriptions_) c.Reset();
}

void SkinHandler::Start() { EnsureInitialised(); }

void SkinHandler::InitValue() {
  ResourceHandler::Instance();  // the skin table must be there first
  initialised = true;
  IDSkinList.clear();
  const int16_t count = TableRows<SkinListSheet>::Count();
  for (int16_t k = 0; k < count; ++k) {
    if (const SkinListSheet* row = TableRows<SkinListSheet>::Find(k)) IDSkinList.push_back(row->id);
  }
  // Checked here only against the table. Whether the skin is owned can be judged only once the
  // list is complete, so CheckSelectionOwned comes last.
  SelectedID = GetSelectedSkinID();
  skinStatusList = GetJsonDataList();
  // Only a list that is stored gets completed in the store: without "SkinList" the defaults
  // live in memory until the first purchase writes them.
  if (TrimToTable()) {
    engine::Debug::LogWarning("Stored \"" + std::string(StorageKey::KEY_STORE_SKIN_LIST) +
                              "\" held duplicate records or skins the table does not have; "
                              "kept one record per skin of the table");
    // Stored whether or not this adds a record, because trimming has already changed the list.
    CompleteFromTable();
    SaveJsonDataList(skinStatusList);
  } else if (CompleteFromTable() && PlayerPrefs::HasKey(StorageKey::KEY_STORE_SKIN_LIST)) {
    // The condition calls CompleteFromTable before it looks for the key, so the list in memory is
    // completed even when nothing is stored.
    engine::Debug::LogWarning(
        "Stored \"" + std::string(StorageKey::KEY_STORE_SKIN_LIST) +
        "\" lacked skins of the table; completed it. It held: " +
        engine::JsonText::Quote(PlayerPrefs::GetString(StorageKey::KEY_STORE_SKIN_LIST, "")));
    SaveJsonDataList(skinStatusList);
  }
  CheckSelectionOwned();
}

// Keeps the first record of each skin, in list order, and folds later duplicates into it. Records
// for skin 1 not bought, skin 1 bought and skin 9 without a row shrink to one record, skin 1
// bought, and the result is true.
bool SkinHandler::TrimToTable() {
  if (TableRows<SkinListSheet>::Count() == 0) return false;  // nothing to check against
  std::vector<SkinStatus> kept;
  kept.reserve(skinStatusList.size());
  for (const SkinStatus& status : skinStatusList) {
    if (!FindSkin(status.idItem)) continue;
    auto same = std::find_if(kept.begin(), kept.end(),
                             [&](const SkinStatus& k) { return k.idItem == status.idItem; });
    if (same == kept.end()) {
      kept.push_back(status);
    } else {
      same->isBought = same->isBought || status.isBought;  // a purchase is never taken back
    }
  }
  // Every dropped or merged record makes the list shorter, so equal sizes mean that nothing
  // changed.
  if (kept.size() == skinStatusList.size()) return false;
  skinStatusList = std::move(kept);
  return true;
}

void SkinHandler::CheckSelectionOwned() {
  const SkinListSheet* row = FindSkin(SelectedID);
  // A selection without a row, such as -1, is left as it is, and a free skin counts as owned
  // whatever its record says.
  if (!row || row->cost == 0) return;
  const SkinStatus* status = FindStatus(SelectedID);
  if (status && status->isBought) return;
  // This is -1 when no row is free. That value is then stored, and GetSelectedSkinID accepts it at
  // the next load because it equals firstFree again.
  const int16_t firstFree = FirstFreeSkin();
  engine::Debug::LogWarning("Stored \"" + std::string(StorageKey::KEY_STORE_SKIN_SELECTED_ID) +
                            "\" names skin " + std::to_string(SelectedID) +
                            ", which is not bought; the first free skin is selected again");
  SelectedID = firstFree;
  PlayerPrefs::SetInt(StorageKey::KEY_STORE_SKIN_SELECTED_ID, firstFree);
}

bool SkinHandler::CompleteFromTable() {
  bool added = false;
  const int16_t count = TableRows<SkinListSheet>::Count();
  for (int16_t k = 0; k < count; ++k) {
    const SkinListSheet* row = TableRows<SkinListSheet>::Find(k);
    // Existing records are not touched, so purchases survive. Records added in this loop are found
    // too, so an id that occurs twice in the table gets one record.
    if (!row || FindStatus(row->id)) continue;
    // Appended at the end, so a completed list may differ from table order. Free skins start as
    // bought.
    skinStatusList.emplace_back(row->id, row->cost == 0);
    added = true;
  }
  return added;
}

int16_t SkinHandler::GetSelectedSkinID() {
  const char* key = StorageKey::KEY_STORE_SKIN_SELECTED_ID;
  const bool tableLoaded = TableRows<SkinListSheet>::Count() > 0;
  const int16_t firstFree = FirstFreeSkin();
  if (PlayerPrefs::HasKey(key)) {
    // INT_MIN marks a value that cannot be read as an integer. It lies outside the 16-bit range,
    // so the next line refuses it together with real numbers that are too large; without that test
    // a stored 65537 would be cast to skin 1.
    const int stored = PlayerPrefs::GetInt(key, INT_MIN);
    const bool isId = stored >= INT16_MIN && stored <= INT16_MAX;
    // Without a table nothing can be checked: what is stored is kept.
    if (isId && (!tableLoaded || stored == firstFree || FindSkin(static_cast<int16_t>(stored)))) {
      return static_cast<int16_t>(stored);
    }
    engine::Debug::LogWarning("Stored \"" + std::string(key) + "\" names no skin of the table (" +
                              (isId ? std::to_string(stored) : std::string("not an integer")) +
                              "); the first free skin is selected again");
  }
  if (!tableLoaded) return -1;  // storing -1 now would stick once the table is back
  // Reached when no selection is stored or the stored one was refused; the replacement is stored
  // at once.
  PlayerPrefs::SetInt(key, firstFree);
  return firstFree;
}

std::vector<SkinStatus> SkinHandler::GetJsonDataList() const {
  // Without a stored list the defaults are built as text and parsed like a stored one, and nothing
  // is written here.
  const std::string text =
      PlayerPrefs::HasKey(StorageKey::KEY_STORE_SKIN_LIST)
          ? PlayerPrefs::GetString(StorageKey::KEY_STORE_SKIN_LIST, EMPTY_SKIN_LIST)
          : InitJsonDataList();
  std::vector<SkinStatus> list;
  // Compared before parsing, so the empty list raises no damage warning. InitValue then fills it
  // from the table.
  if (text == EMPTY_SKIN_LIST) return list;
  const JsonHelper::Parsed<SkinStatus> parsed = JsonHelper::Read<SkinStatus>(text);
  if (!parsed.IsComplete()) {
    engine::Debug::LogWarning("Stored \"" + std::string(StorageKey::KEY_STORE_SKIN_LIST) +
                              "\" is damaged (" + parsed.error +
                              "); its readable records are kept");
  }
  for (const auto& item : parsed.items) {
    // An unreadable record is left out here; if no other record names its skin, CompleteFromTable
    // later adds a fresh one.
    if (item) list.push_back(*item);
  }
  return list;
}

std::string SkinHandler::InitJsonDataList() const {
  std::vector<SkinStatus> list;
  const int16_t count = TableRows<SkinListSheet>::Count();
  for (int16_t k = 0; k < count; ++k) {
    if (const SkinListSheet* row = TableRows<SkinListSheet>::Find(k)) {
      list.emplace_back(row->id, row->cost == 0);
    }
  }
  return JsonHelper::ToJson(list, true);
}

void SkinHandler::SaveJsonDataList(const std::vector<SkinStatus>& skinDataList) {
  PlayerPrefs::SetString(StorageKey::KEY_STORE_SKIN_LIST, JsonHelper::ToJson(skinDataList, true));
}

// The pointer leads into skinStatusList and is valid only until that list grows or is replaced.
const SkinStatus* SkinHandler::FindStatus(int16_t idSkin) const {
  for (const SkinStatus& status : skinStatusList) {
    if (status.idItem == idSkin) return &status;
  }
  return nullptr;
}

void SkinHandler::SetSkinJsonDataBought(int16_t idSkin) {
  EnsureInitialised();
  for (SkinStatus& status : skinStatusList) {
    if (status.idItem != idSkin) continue;
    // A repeated event for a bought skin ends here without another write.
    if (status.isBought) return;
    status.isBought = true;
    // Writes all records, not just this one, so the first purchase also stores the defaults that
    // lived in memory. An id without a record reaches no save.
    SaveJsonDataList(skinStatusList);
    return;
  }
}

void SkinHandler::SetSelectedItem(int16_t itemID) {
  SelectedID = itemID;
  PlayerPrefs::SetInt(StorageKey::KEY_STORE_SKIN_SELECTED_ID, itemID);
}

SkinDataCraw SkinHandler::GetSkinDataListToShow(int16_t idData) const {
  int32_t status = 0;
  // Selected wins over bought: the record is not consulted for the selected skin.
  if (idData == SelectedID) {
    status = 2;
  } else if (const SkinStatus* record = FindStatus(idData)) {
    status = record->isBought ? 1 : 0;
  }
  const SkinListSheet* row = FindSkin(idData);
  const ArtAsset* icon = nullptr;
  if (row) {
    if (const ResourceHandler* resources = ResourceHandler::Instance()) {
      icon = resources->GetSOIconImageList().GetIconSprite(row->iconName);
    }
  }
  // An id without a row still yields an entry, with price 0, an empty name and no icon.
  return SkinDataCraw(status, icon, row ? row->cost : int16_t(0), row ? row->skinName : "");
}

// No value means that the id has no row, which differs from a row whose name is empty.
std::optional<std::string> SkinHandler::GetSelectedSkinTextureName(int16_t id) const {
  const SkinListSheet* row = FindSkin(id);
  if (!row) return std::nullopt;
  return row->imageName;
}

std::optional<std::string> SkinHandler::GetSelectedSkinMeshName(int16_t id) const {
  const SkinListSheet* row = FindSkin(id);
  if (!row) return std::nullopt;
  return row->meshName;
}
