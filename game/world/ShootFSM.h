#pragma once
// On the throw state of the leader's animator: leaving the state launches the picked zombies.
#include "engine/anim/StateMachineBehaviour.h"

class ShootFSM : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator) override;
};
