#pragma once
// Pooled actors (humans, soldiers, cars): every pass hands the ones outside the area around the
// leader back to their spawners, through their IDespawnable. The spawners register and drop
// them through the listener's OnUpdatePoolOptimize; a despawn caused by a pass drops its item
// from the very list being walked, so the item after it waits for the next pass. Police cars
// refuse to go and stay registered.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/culling/GeneralLODListCheck.h"

class UpdateCheckListListener;

class PoolLOD : public GeneralLODListCheck {
 public:
  engine::Ref<UpdateCheckListListener> updateCheckListListener;  // set with the scene; may be empty
  bool didListChange = false;  // a registration or removal since the last pass

  // Action 1: check the object from now on. Action 2: drop its first item (nothing when it has
  // none). Any other action only marks the list changed.
  void UpdateListOptimize(int32_t action, engine::Transform* needUpdate);
  void CheckAllObject() override;
  // Hands the object back to its spawner (isTurnOn is not used).
  void ToggleChild(engine::Transform* transformParent, bool toggleOption) override;

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Connection listUpdates_;
};
