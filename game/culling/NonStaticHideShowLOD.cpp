#include "game/culling/NonStaticHideShowLOD.h"

#include <algorithm>

#include "game/world/SpawnerZombie.h"
#include "game/world/UpdateCheckListListener.h"

void NonStaticHideShowLOD::Start() {
  if (updateCheckListListener) {
    listUpdates_ = updateCheckListListener->OnUpdateNonStaticOptimize.Connect(
        this, &NonStaticHideShowLOD::UpdateListOptimize);
  }
  intializeChildForList();
  // The spawner registers its live horde only, never more than the horde's cap: room for that
  // is made now rather than at each new size the horde reaches.
  listToOptimize.reserve(listToOptimize.size() + SpawnerZombie::kMaxZombies);
  FirstToggle();
  GeneralLODListCheck::Start();
}

void NonStaticHideShowLOD::OnDestroy() { listUpdates_.Reset(); }

void NonStaticHideShowLOD::UpdateListOptimize(int32_t action, engine::Transform* needUpdate) {
  didListChange = true;
  if (action == UpdateCheckListListener::kDespawned) {
    auto it =
        std::find_if(listToOptimize.begin(), listToOptimize.end(),
                     [needUpdate](const Item& item) { return item.Item2.get() == needUpdate; });
    if (it == listToOptimize.end()) return;
    // Read before the erase, which invalidates the iterator.
    const bool hidden = !it->Item1;
    listToOptimize.erase(it);
    if (hidden && needUpdate) ToggleChild(needUpdate, true);
  } else if (action == UpdateCheckListListener::kSpawned && needUpdate) {
    listToOptimize.emplace_back(CheckInsideCameraArea(needUpdate->position()), needUpdate);
  }
}

void NonStaticHideShowLOD::CheckAllObject() {
  // Cleared before the pass, so a registration made while objects are being switched still leaves
  // the flag set afterwards.
  didListChange = false;
  HideShowLODList::CheckAllObject();
}
