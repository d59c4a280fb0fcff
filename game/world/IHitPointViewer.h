#pragma once
// A hit-point bar over a house, soldier or car (the level's HPViewer implements it, next to the
// target on its object or a child). Without one the target shows nothing and carries on.
#include <cstdint>

#include "engine/core/Math.h"

class IHitPointViewer {
 public:
  virtual ~IHitPointViewer() = default;
  // Shows the bar at `pos` with the humans held inside, for a while.
  virtual void ShowHitPoint(engine::Vector3 pos, int32_t humanCap, float hp, float maxHP) = 0;
  virtual void StopShowHitPoint() = 0;
};
