#pragma once
// A spawned object that can hand itself back to its spawner (called by the despawning culling
// list for objects outside the area around the leader).
class IDespawnable {
 public:
  virtual ~IDespawnable() = default;
  virtual void DespawnOutSideCameraView() = 0;
};
