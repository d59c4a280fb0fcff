/*
 * Drains an image's fill at a steady rate as a visible countdown.
 */
#include "game/level/CountDownFillFSM.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

void CountDownFillFSM::OnStateEnter(engine::Animator& animator) {
  auto* image = animator.GetComponent<engine::Image>();
  if (!image) return;
  // A tween left from an earlier entry would fight the refill to 1.
  engine::Tween::Kill(image);
  image->SetFillAmount(1.0f);
  image->FillTo(0.0f, seconds_).SetEase(engine::Ease::Linear).SetUnscaled();
}
