#pragma once
// The transition overlay's art: on entering its state, fades the overlay's Image to `alpha` over
// `seconds` of real time (the level transition holds game time at 0 meanwhile).
#include "engine/anim/StateMachineBehaviour.h"

class TransitionOverlayFade : public engine::StateMachineBehaviour {
 public:
  TransitionOverlayFade(float alpha, float seconds) : alpha_(alpha), seconds_(seconds) {}
  void OnStateEnter(engine::Animator& animator) override;

 private:
  float alpha_;
  float seconds_;
};
