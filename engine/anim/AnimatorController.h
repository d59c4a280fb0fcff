#pragma once
// A state machine described in code and shared by many animators (every zombie uses one
// controller). Build it completely before handing it to an Animator: an animator makes its
// behaviour instances from the factories when it first enters a state. The first state added
// is the default state unless SetDefaultState says otherwise.
//
//   auto c = std::make_shared<AnimatorController>("Transition");
//   c->AddTrigger("Start");
//   c->AddState("Hidden", 0.0f);
//   c->AddState("In", 0.5f);
//   c->AddTransition("Hidden", "In").WhenTrigger("Start");
//   c->AddBehaviour<MyBehaviour>("In");
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "AnimatorController");
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  const std::string& name() const { return name_; }

  void AddBool(const std::string& name, bool defaultValue = false);
  void AddTrigger(const std::string& name);

  // `length` in seconds (0 for a state that is done at once). The returned state stays valid
  // for the controller's life; its fields (speed, loop) may be changed before use.
  AnimatorState& AddState(const std::string& name, float length, bool loop = false);
  void SetDefaultState(const std::string& name);
  // Transitions out of a state are tried in the order they were added, after the any-state
  // transitions. A state name that does not exist is reported and the transition never fires.
  AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
  AnimatorTransition& AddAnyStateTransition(const std::string& to);

  // Every animator gets its own T, made with copies of `args`.
  template <class T, class... Args>
  void AddBehaviour(const std::string& state, Args... args) {
    AddBehaviourFactory(state, [args...]() -> std::unique_ptr<StateMachineBehaviour> {
      return std::make_unique<T>(args...);
    });
  }
  void AddBehaviourFactory(const std::string& state,
                           std::function<std::unique_ptr<StateMachineBehaviour>()> factory);
  // Calls `callback` when the state's clip passes `normalizedTime` (1 = its last frame),
  // every cycle for a looping state.
  void AddEvent(const std::string& state, float normalizedTime,
                std::function<void(Animator&)> callback);

  // -1 when missing.
  int FindState(const std::string& name) const;
  int FindParameter(int id) const;
  int FindParameter(const std::string& name) const;
  int defaultState() const { return defaultState_; }
  const std::deque<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
  const std::vector<int>& anyStateTransitions() const { return anyState_; }

 private:
  friend class AnimatorTransition;
  void AddParameter(const std::string& name, AnimatorParameterType type, bool defaultValue);
  AnimatorState* StateOrReport(const std::string& name, const char* what);
  // Index of a parameter of that type, or -1 (reported).
  int ParameterFor(const std::string& name, AnimatorParameterType type);

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::deque<AnimatorState> states_;
  std::deque<AnimatorTransition> transitions_;
  std::vector<int> anyState_;
  int defaultState_ = -1;
};

}  // namespace engine
