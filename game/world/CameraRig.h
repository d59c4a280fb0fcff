#pragma once
// Builds a level's camera: the object tagged "MainCamera" with its Camera, a kinematic body and
// the see-through trigger volume along its view, the CameraController following `target`, and
// the CameraBoundary group with its walls (tagged "Boundary"), hidden until the opening is over.
//
// The volume and the walls sit on layers of their own: the volume meets only the default layer
// (houses), the walls only thrown zombies, so neither sweeps through the horde or the city.
class CameraController;
class CameraRigSettings;

namespace engine {
class Transform;
}

class CameraRig {
 public:
  CameraRig() = delete;

  static constexpr int kVolumeLayer = 19;
  static constexpr int kBoundaryLayer = 20;

  // Sets what the two layers meet. Build calls it; a runtime reset restores the matrix.
  static void ConfigureLayers();

  // The camera opens at target + openingOffset (the origin + openingOffset without a target).
  static CameraController* Build(const CameraRigSettings& settings, engine::Transform* target);
};
