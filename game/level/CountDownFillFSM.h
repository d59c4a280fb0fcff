#pragma once
// Countdown art: on entering its state, empties the fill of the animator object's Image from 1
// to 0 over `seconds` of real time. Does nothing on an object without an Image.
#include "engine/anim/StateMachineBehaviour.h"

class CountDownFillFSM : public engine::StateMachineBehaviour {
 public:
  explicit CountDownFillFSM(float seconds) : seconds_(seconds) {}
  void OnStateEnter(engine::Animator& animator) override;

 private:
  float seconds_;
};
