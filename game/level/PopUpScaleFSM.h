#pragma once
// Pop-up art: on entering its state, scales the animator's object from `from` to `to` over
// `seconds` of real time (game time stands still while a pop-up is shown).
#include <memory>
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace engine {
class AnimatorController;
}

class PopUpScaleFSM : public engine::StateMachineBehaviour {
 public:
  PopUpScaleFSM(float from, float to, float seconds) : from_(from), to_(to), seconds_(seconds) {}
  void OnStateEnter(engine::Animator& animator) override;

  // The pop-ups' open/close machine: "Open" (default, 0.8 to full size over openSeconds), then
  // "Shown"; the trigger "Close" plays "Close" (back to 0.8 over closeSeconds) from any state.
  // The caller adds what the end of "Close" does.
  static std::shared_ptr<engine::AnimatorController> MakeOpenCloseController(
      const std::string& name, float openSeconds, float closeSeconds);

 private:
  float from_;
  float to_;
  float seconds_;
};
