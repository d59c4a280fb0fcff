#include "game/culling/PoolLOD.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "game/world/IDespawnable.h"
#include "game/world/UpdateCheckListListener.h"

void PoolLOD::Start() {
  if (updateCheckListListener) {
    listUpdates_ =
        updateCheckListListener->OnUpdatePoolOptimize.Connect(this, &PoolLOD::UpdateListOptimize);
  }
  GeneralLODListCheck::Start();
}

void PoolLOD::OnDestroy() { listUpdates_.Reset(); }

void PoolLOD::UpdateListOptimize(int32_t action, engine::Transform* needUpdate) {
  didListChange = true;
  if (action == UpdateCheckListListener::kDespawned) {
    auto it =
        std::find_if(listToOptimize.begin(), listToOptimize.end(),
                     [needUpdate](const Item& item) { return item.Item2.get() == needUpdate; });
    if (it != listToOptimize.end()) listToOptimize.erase(it);
  } else if (action == UpdateCheckListListener::kSpawned && needUpdate) {
    listToOptimize.emplace_back(CheckInsideCameraArea(needUpdate->position()), needUpdate);
  }
}

void PoolLOD::CheckAllObject() {
  didListChange = false;
  engine::Vector3 centre;
  if (!AreaCentre(centre)) return;
  // The count is read anew before every step: a despawn removes its item from this list, and
  // the item that moves into its place waits for the next pass.
  for (size_t i = 0; i < listToOptimize.size();) {
    engine::Transform* t = listToOptimize[i].Item2.get();
    if (!t) {  // destroyed without being handed back
      listToOptimize.erase(listToOptimize.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // An inactive object is not in the world (already back in its pool): nothing to hand back.
    if (t->gameObject()->activeInHierarchy() && !Inside(centre, t->position()))
      ToggleChild(t, true);
    ++i;
  }
}

void PoolLOD::ToggleChild(engine::Transform* transformParent, bool) {
  if (!transformParent) return;
  if (IDespawnable* actor = transformParent->gameObject()->GetComponent<IDespawnable>())
    actor->DespawnOutSideCameraView();
}
