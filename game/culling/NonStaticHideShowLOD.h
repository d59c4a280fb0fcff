#pragma once
// Objects registered and unregistered while the level runs (the horde): hidden outside the area
// around the leader and shown inside it, like the scenery. Registrations come from the spawners
// through the listener's OnUpdateNonStaticOptimize and take effect on the list at once.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/culling/HideShowLODList.h"

class UpdateCheckListListener;

class NonStaticHideShowLOD : public HideShowLODList {
 public:
  // --- set with the scene ---
  bool CanTurnOffCollider = false;  // also switch the objects' colliders
  engine::Ref<UpdateCheckListListener> updateCheckListListener;  // may be empty

  bool didListChange = false;  // a registration or removal since the last pass

  // Action 1: check the object from now on, with its inside/outside state now as its shown
  // state (nothing is applied yet). Action 2: drop the first item of the object; a hidden one
  // is shown first, so it goes back to its pool whole (colliders, body, parts). Any other
  // action only marks the list changed.
  void UpdateListOptimize(int32_t action, engine::Transform* needUpdate);
  void CheckAllObject() override;

  void Start() override;
  void OnDestroy() override;

 protected:
  bool SwitchesColliders() const override { return CanTurnOffCollider; }

 private:
  engine::Connection listUpdates_;
};
