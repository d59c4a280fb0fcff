#pragma once
// A group of walls that travels with the camera on the ground plane (thrown zombies bounce off
// them, so they stay on screen). The pieces are authored for a 9:16 portrait screen and spread
// by the actual aspect ratio when the group starts.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class CameraBoundary : public engine::Behaviour {
 public:
  // The aspect ratio the pieces are authored for (9:16).
  static constexpr float kAuthoredAspect = 0.5625f;

  engine::Transform* mainCamera = nullptr;   // found by the tag "MainCamera" at creation
  std::vector<engine::Transform*> boundary;  // the pieces, children of this object
  int32_t xSize = 0, ySize = 0;              // kept for the scenes; no step reads them

  // Factor applied to the pieces' local positions on a screen of `aspect` (width / height).
  [[nodiscard]] static float SpreadFactor(float aspect) { return aspect / kAuthoredAspect; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FollowCamera();
};
