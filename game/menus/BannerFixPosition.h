#pragma once
// Moves a screen element down once, at start, to leave room for the advert banner at the top
// of the screen; without a network no banner can load and the element stays where it is.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

class BannerFixPosition : public engine::Behaviour {
 public:
  static constexpr float BANNER_OFFSET_TALL = 90.0f;  // screens taller than 720 pixels
  static constexpr float BANNER_OFFSET = 50.0f;
  static constexpr int TALL_SCREEN_PIXELS = 720;

  engine::Ref<engine::Transform> fixTarget;  // set with the scene

  [[nodiscard]] static float OffsetFor(int screenHeight);

 protected:
  void Start() override;
};
