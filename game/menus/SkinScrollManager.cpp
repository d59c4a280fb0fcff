/*
 * Feeds the skin list from its own copy of the skin ids. SetUpData takes the copy and sizes the
 * list, and OnGetItemByIndex turns a row index into an id.
 */
#include "game/menus/SkinScrollManager.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/ObserverListener.h"
#include "game/menus/SkinItemScroller.h"
#include "game/progress/SkinHandler.h"

void SkinScrollManager::OnEnable() {
  if (ObserverListener* hub = ObserverListener::Instance())
    skinSwitch_ = hub->OnSkinItemSwitch.Connect(this, &SkinScrollManager::SetSelectedItem);
}

void SkinScrollManager::OnDisable() { skinSwitch_.Reset(); }

void SkinScrollManager::SetUpData() {
  idSkinList.clear();
  if (SkinHandler* skins = SkinHandler::Instance()) {
    // Must come before the copy: ids added to the handler afterwards would not reach this list.
    skins->EnsureInitialised();
    idSkinList = skins->IDSkinList;
  }
  InitializeList(static_cast<int>(idSkinList.size()));
}

engine::GameObject* SkinScrollManager::OnGetItemByIndex(engine::RecycledListView& listView2,
                                                        int index) {
  // With 3 ids, indexes 0 to 2 get a row, while -1 and 3 get null.
  if (index < 0 || index >= static_cast<int>(idSkinList.size())) return nullptr;
  engine::GameObject* row = listView2.NewListViewItem("Row");
  if (!row) return nullptr;
  if (auto* item = row->GetComponent<SkinItemScroller>()) item->SetUpToShow(idSkinList[index]);
  return row;
}

// The id is not needed, as both the old and the new row must change.
void SkinScrollManager::SetSelectedItem(int16_t) {
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_SWITCH_SKIN);
  if (list) list->RefreshAllShownItem();
}
