#include "game/level/PopUpScaleFSM.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void PopUpScaleFSM::OnStateEnter(engine::Animator& animator) {
  engine::Transform* t = animator.transform();
  engine::Tween::Kill(t);
  t->SetLocalScale(engine::Vector3(from_));
  engine::Tween::Scale(t, to_, seconds_).SetUnscaled();
}
