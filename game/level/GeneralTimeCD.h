#pragma once
// A countdown animation with an overridable end action: enabling the object plays the
// countdown (trigger "time"); CountDownTimeFSM on the countdown's state calls CallExit when the
// animation leaves it. Hiding the object before that resets the animation without an end.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class AnimatorController;
}  // namespace engine

class GeneralTimeCD : public engine::Behaviour {
 public:
  static const int TimeTrigger;  // id of the trigger "time"

  // The countdown's state machine, on the same object; set with the scene.
  engine::Ref<engine::Animator> countDownAnimation;

  // The end of the countdown; does nothing here.
  virtual void CallExit() {}

  // "Idle" by default; "time" plays "CountDown" for `seconds` (carrying CountDownTimeFSM and,
  // as art, a fill of the object's Image from 1 to 0), which then gives way to "Done". Run it
  // on real time (AnimatorUpdateMode::UnscaledTime): the countdowns run inside pop-ups.
  static std::shared_ptr<const engine::AnimatorController> MakeController(float seconds);

 protected:
  void OnEnable() override;
};
