#pragma once
// The window that shows what a gift paid: brains, genes and the gene kind's icon.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menus/ClosingAnimationListener.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

class WindowInforGift : public engine::Behaviour, public ClosingAnimationListener {
 public:
  static const int Close;  // id of the trigger "Close"

  engine::Ref<engine::Text> tmpBrain, tmpGene;
  engine::Ref<engine::Image> imgGene;
  engine::Ref<engine::Animator> animator;

  void SetUpToShow(int16_t brainAmount, int16_t geneAmount, int16_t geneType);
  // Switches `window` on with a gift that was paid (brains, gene amount, gene kind).
  static void Show(engine::GameObject* window, const std::array<int16_t, 3>& gift);
  // Gene icon geneType - 1 for a kind from 1 to 5; other kinds keep the sprite.
  static void SetUpGeneImage(engine::Image* imageToSet, int16_t geneType);
  void OnClick_Confirm();
  // End of the closing animation: 0 switches the window off, anything else does nothing.
  void DisableObject(int value);
  void OnClosingAnimationEnd() override { DisableObject(0); }
};
