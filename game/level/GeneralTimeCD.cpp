/*
 * Builds and starts a countdown that runs as an animation: OnEnable fires the trigger, and the
 * state behaviours draw the fill and report the end.
 */
#include "game/level/GeneralTimeCD.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/level/CountDownFillFSM.h"
#include "game/level/CountDownTimeFSM.h"

const int GeneralTimeCD::TimeTrigger = engine::Animator::StringToHash("time");

void GeneralTimeCD::OnEnable() {
  if (!countDownAnimation) {
    engine::Debug::LogWarning("GeneralTimeCD on " + gameObject()->name +
                              ": countDownAnimation is not set; the countdown never ends");
    return;
  }
  countDownAnimation->SetTrigger(TimeTrigger);
}

std::shared_ptr<const engine::AnimatorController> GeneralTimeCD::MakeController(float seconds) {
  auto c = std::make_shared<engine::AnimatorController>("CountDown");
  // Must match the string hashed into TimeTrigger, or enabling the object would not leave "Idle".
  c->AddTrigger("time");
  c->AddState("Idle", 0.0f);
  c->AddState("CountDown", seconds);
  c->AddState("Done", 0.0f);
  c->AddTransition("Idle", "CountDown").WhenTrigger("time");
  // Exit time 1 means one full pass of the state. The fill gets the same seconds, so both finish
  // together.
  c->AddTransition("CountDown", "Done").WithExitTime(1.0f);
  c->AddBehaviour<CountDownFillFSM>("CountDown", seconds);
  c->AddBehaviour<CountDownTimeFSM>("CountDown");
  return c;
}
