#pragma once
// Keeps a world-space text turned like the main camera (the object tagged "MainCamera", found
// at start), so it is always read face-on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

class FaceCameraText : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> mainCamera;

  void Start() override;
  void LateUpdate() override;
};
