#pragma once
// The menu zombie's drawn figure: its parts take the colour of the skin texture that ZombieUI
// put on the model's renderer, so the start menu shows the skin the player wears (and each one
// switched to). Checked every frame: the model is dressed a frame after it starts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}
class ArtAsset;
class SkinRenderer;

class MenuZombieFigure : public engine::Behaviour {
 public:
  engine::Ref<SkinRenderer> skin;                 // the model ZombieUI dresses
  std::vector<engine::Ref<engine::Image>> parts;  // tinted in the skin's colour

  // The skin texture the figure shows; none until the model wears one.
  [[nodiscard]] const ArtAsset* shownTexture() const { return shown_; }

  void LateUpdate() override;

 private:
  const ArtAsset* shown_ = nullptr;
};
