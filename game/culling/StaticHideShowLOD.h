#pragma once
// Fixed scenery: the children of this component's object at start are hidden outside the area
// around the leader and shown again inside it.
#include "game/culling/HideShowLODList.h"

class StaticHideShowLOD : public HideShowLODList {
 public:
  bool canTurnOffCollider = false;  // set with the scene: also switch the objects' colliders

  void Start() override;

 protected:
  bool SwitchesColliders() const override { return canTurnOffCollider; }
};
