#pragma once
// The hide-show pass shared by the scenery list and the horde's list: objects are hidden when
// they leave the area around the leader and shown when they come back, each switched only when
// it crosses the boundary.
#include "game/culling/GeneralLODListCheck.h"
#include "game/culling/HideShowSwitch.h"

class HideShowLODList : public GeneralLODListCheck {
 public:
  // Registers the direct children of this object, each with its inside/outside state now.
  void intializeChildForList();
  // Applies every item's state, so what starts outside the area is hidden before the first
  // frame.
  void FirstToggle();
  void CheckAllObject() override;
  void ToggleChild(engine::Transform* transformParent, bool toggleOption) override;
  // Bodies held at their height while their colliders are off.
  [[nodiscard]] int HeldBodies() const { return switch_.HeldBodies(); }

 protected:
  [[nodiscard]] virtual bool SwitchesColliders() const = 0;

 private:
  HideShowSwitch switch_;
};
