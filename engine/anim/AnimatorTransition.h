#pragma once
// A transition of an animator controller, built with AnimatorController::AddTransition. It fires
// when all its conditions hold and, if it has an exit time, once the source state has played
// that far. Transitions are instant (no blending). Triggers named by the conditions of the
// transition that fires are consumed.
#include <string>
#include <vector>

namespace engine {

class AnimatorController;

class AnimatorTransition {
 public:
  enum class Mode { If, IfNot, Trigger };
  struct Condition {
    Mode mode = Mode::If;
    int parameter = -1;  // index into the controller's parameters
  };

  // The trigger `name` must be set; it is cleared when this transition fires.
  AnimatorTransition& WhenTrigger(const std::string& name);
  // The bool `name` must equal `value`.
  AnimatorTransition& WhenBool(const std::string& name, bool value);
  // Waits until the source state's normalized time reaches `normalizedTime` (1 = its length).
  AnimatorTransition& WithExitTime(float normalizedTime = 1.0f);

  int from = -1;  // source state index, -1 for "any state"
  int to = -1;
  std::vector<Condition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  // Any-state transitions only: whether it may fire while already in `to`.
  bool canTransitionToSelf = false;

 private:
  friend class AnimatorController;
  AnimatorController* owner_ = nullptr;
};

}  // namespace engine
