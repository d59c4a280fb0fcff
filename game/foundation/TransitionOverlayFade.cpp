/*
 * Fades an overlay image to a fixed alpha whenever its animation state begins.
 */
#include "game/foundation/TransitionOverlayFade.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

void TransitionOverlayFade::OnStateEnter(engine::Animator& animator) {
  engine::Image* image = animator.gameObject()->GetComponent<engine::Image>();
  if (!image) return;
  // A fade left from an earlier state would otherwise keep pulling the alpha towards its own
  // target.
  engine::Tween::Kill(image);
  if (seconds_ <= 0.0f) {
    image->color.a = alpha_;
    return;
  }
  image->FadeTo(alpha_, seconds_).SetEase(engine::Ease::Linear).SetUnscaled();
}
