#pragma once
// Sits on a countdown's animation state: when the animation leaves the state, calls CallExit of
// the GeneralTimeCD on the animator's object.
#include "engine/anim/StateMachineBehaviour.h"

class CountDownTimeFSM : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator) override;
};
