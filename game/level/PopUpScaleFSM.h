#pragma once
// Pop-up art: on entering its state, scales the animator's object from `from` to `to` over
// `seconds` of real time (game time stands still while a pop-up is shown).
#include "engine/anim/StateMachineBehaviour.h"

class PopUpScaleFSM : public engine::StateMachineBehaviour {
 public:
  PopUpScaleFSM(float from, float to, float seconds) : from_(from), to_(to), seconds_(seconds) {}
  void OnStateEnter(engine::Animator& animator) override;

 private:
  float from_;
  float to_;
  float seconds_;
};
