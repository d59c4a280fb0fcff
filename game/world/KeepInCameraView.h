#pragma once
// Keeps a world-space element (a tall house's hit-point bar) on the screen: when the point it
// hangs at projects into the band under the top edge that the HUD covers, or above the screen,
// it comes down, at most `maxDrop` world units, to just under that band. Each frame it starts
// again from where it hangs, so it goes back up when the camera moves away.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class KeepInCameraView : public engine::Behaviour {
 public:
  // How far the element may come down along the world's Y (a house: its roof to its middle).
  float maxDrop = 0.0f;
  // Share of the screen's height under the top edge kept clear (the level HUD's timer and panels).
  float topBand = 0.2f;

  // The drop in [0, maxDrop] that brings `hangAt` just under the band, seen by the main camera;
  // 0 when it is under it already or there is no camera; maxDrop when even that is not enough.
  [[nodiscard]] float DropFor(engine::Vector3 hangAt) const;

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vector3 hangLocal_{0.0f};
};
