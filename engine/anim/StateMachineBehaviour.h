#pragma once
// Game code attached to one state of an animator controller. Each Animator gets its own
// instance of every behaviour (made from the factory given to AnimatorController::AddBehaviour),
// so a behaviour may keep per-animator state. The hooks run inside the animator update
// (Phase::PostLate) and may change the animator, its parameters or its object freely; an
// animator that a hook disables or sends to another state stops its update for that frame.
namespace engine {

class Animator;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  // The animator entered the state: by a transition, by Play, or as its default state on the
  // first update after it was enabled.
  virtual void OnStateEnter(Animator& animator) { (void)animator; }
  // The animator left the state by a transition or by Play. Not called when the animator is
  // disabled (its object deactivated or despawned) while in the state.
  virtual void OnStateExit(Animator& animator) { (void)animator; }
};

}  // namespace engine
