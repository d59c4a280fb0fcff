/*
 * Fills the gift window from a paid gift and closes it again. Show activates the window first and
 * then writes the two amounts and the gene icon.
 */
#include "game/menus/WindowInforGift.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ArtSprite.h"

const int WindowInforGift::Close = engine::Animator::StringToHash("Close");

void WindowInforGift::SetUpToShow(int16_t brainAmount, int16_t geneAmount, int16_t geneType) {
  if (tmpBrain) tmpBrain->text = std::to_string(brainAmount);
  if (tmpGene) tmpGene->text = std::to_string(geneAmount);
  SetUpGeneImage(imgGene.get(), geneType);
}

void WindowInforGift::Show(engine::GameObject* window, const std::array<int16_t, 3>& gift) {
  if (!window) return;
  window->SetActive(true);
  if (auto* w = window->GetComponent<WindowInforGift>()) w->SetUpToShow(gift[0], gift[1], gift[2]);
}

void WindowInforGift::SetUpGeneImage(engine::Image* imageToSet, int16_t geneType) {
  // Kinds count from 1 and icons from 0, so kind 1 takes icon 0 and kind 5 takes icon 4.
  if (geneType >= 1 && geneType <= 5)
    ArtSprite::ApplyGeneIcon(imageToSet, static_cast<int16_t>(geneType - 1));
}

void WindowInforGift::OnClick_Confirm() {
  // A trigger only plays on an active animator; without one, no closing animation would end and
  // the window would stay open.
  if (animator && animator->isActiveAndEnabled())
    animator->SetTrigger(Close);
  else
    DisableObject(0);
}

void WindowInforGift::DisableObject(int value) {
  if (value == 0) gameObject()->SetActive(false);
}
