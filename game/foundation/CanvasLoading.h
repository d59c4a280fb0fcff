#pragma once
// The loading scene's screen: fills its bar over 2 s and hands over to the start menu, so the
// bar is full when the start menu takes over.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

class CanvasLoading : public engine::Behaviour {
 public:
  static constexpr float LOADING_SECONDS = 2.0f;

  // The loading bar; its fill amount runs from its authored start value to 1. Set by the builder.
  engine::Ref<engine::Image> fillLoading;

 protected:
  void Start() override;
};
