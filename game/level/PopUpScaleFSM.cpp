/*
 * Builds the open/close state machine for pop-ups and, on entering "Open" or "Close", tweens the
 * object's scale between 0.8 and 1 in real time.
 */
#include "game/level/PopUpScaleFSM.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void PopUpScaleFSM::OnStateEnter(engine::Animator& animator) {
  engine::Transform* t = animator.transform();
  // "Close" can be triggered while the opening still runs; its tween would go on writing the scale
  // against the new one.
  engine::Tween::Kill(t);
  t->SetLocalScale(engine::Vector3(from_));
  engine::Tween::Scale(t, to_, seconds_).SetUnscaled();
}

std::shared_ptr<engine::AnimatorController> PopUpScaleFSM::MakeOpenCloseController(
    const std::string& name, float openSeconds, float closeSeconds) {
  auto c = std::make_shared<engine::AnimatorController>(name);
  c->AddTrigger("Close");
  c->AddState("Open", openSeconds);
  c->AddState("Shown", 0.0f);
  c->AddState("Close", closeSeconds);
  c->AddTransition("Open", "Shown").WithExitTime(1.0f);
  c->AddAnyStateTransition("Close").WhenTrigger("Close");
  c->AddBehaviour<PopUpScaleFSM>("Open", 0.8f, 1.0f, openSeconds);
  c->AddBehaviour<PopUpScaleFSM>("Close", 1.0f, 0.8f, closeSeconds);
  return c;
}
