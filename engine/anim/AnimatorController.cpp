/*
 * Builds the description that animators play: parameters, states and the transitions between them.
 * States, transitions and parameters refer to one another by position, and the methods here only
 * append, so an index stays right once it is stored. Order matters when building: states must
 * exist before transitions, behaviours or events name them, and parameters before conditions test
 * them. Mistakes are logged, and the controller stays usable without the faulty piece.
 */
#include "engine/anim/AnimatorController.h"

#include <cassert>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"

namespace engine {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

void AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type,
                                      bool defaultValue) {
  if (FindParameter(name) >= 0) {
    Debug::LogError("AnimatorController " + name_ + ": parameter \"" + name +
                    "\" added twice; the first one is kept");
    return;
  }
  // The hash is stored with the name so that lookups by id need not hash again; it must come from
  // the same StringToHash that callers use.
  parameters_.push_back(AnimatorParameter{name, Animator::StringToHash(name), type, defaultValue});
}

void AnimatorController::AddBool(const std::string& name, bool defaultValue) {
  AddParameter(name, AnimatorParameterType::Bool, defaultValue);
}

void AnimatorController::AddTrigger(const std::string& name) {
  AddParameter(name, AnimatorParameterType::Trigger, false);
}

AnimatorState& AnimatorController::AddState(const std::string& name, float length, bool loop) {
  // Where asserts are compiled out, the second state is still added and returned, but lookups by
  // name stop at the first.
  assert(FindState(name) < 0 && "AnimatorController::AddState: two states with the same name");
  if (FindState(name) >= 0)
    Debug::LogError("AnimatorController " + name_ + ": state \"" + name +
                    "\" added twice; Play and transitions find the first one");
  AnimatorState& s = states_.emplace_back();
  s.name = name;
  // Negative lengths, and NaN, which fails the comparison, become 0, the zero-length case that
  // Animator handles apart.
  s.length = length > 0.0f ? length : 0.0f;
  s.loop = loop;
  // The first state added becomes the default until SetDefaultState picks another.
  if (defaultState_ < 0) defaultState_ = static_cast<int>(states_.size()) - 1;
  return s;
}

void AnimatorController::SetDefaultState(const std::string& name) {
  int i = FindState(name);
  if (i < 0) {
    Debug::LogError("AnimatorController " + name_ + ": SetDefaultState of unknown state \"" + name +
                    "\"");
    return;
  }
  defaultState_ = i;
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from,
                                                      const std::string& to) {
  // Added even when a name is unknown, so that the caller gets a valid reference to go on with.
  // Such a transition is listed in no state, and FindTransition does not come across it.
  AnimatorTransition& t = transitions_.emplace_back();
  t.owner_ = this;
  t.from = FindState(from);
  t.to = FindState(to);
  if (t.from < 0 || t.to < 0) {
    Debug::LogError("AnimatorController " + name_ + ": transition \"" + from + "\" -> \"" + to +
                    "\" names a state that was not added (add states first); it never fires");
    return t;
  }
  // The state keeps the position in transitions_, so the third transition added is stored as 2.
  // The order of these entries decides which transition is tried first.
  states_[t.from].transitions.push_back(static_cast<int>(transitions_.size()) - 1);
  return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(const std::string& to) {
  AnimatorTransition& t = transitions_.emplace_back();
  t.owner_ = this;
  t.to = FindState(to);
  if (t.to < 0) {
    Debug::LogError("AnimatorController " + name_ + ": any-state transition to unknown state \"" +
                    to + "\" (add states first); it never fires");
    return t;
  }
  // Kept apart from the per-state lists because FindTransition tries these before the current
  // state's own.
  anyState_.push_back(static_cast<int>(transitions_.size()) - 1);
  return t;
}

AnimatorState* AnimatorController::StateOrReport(const std::string& name, const char* what) {
  int i = FindState(name);
  if (i < 0) {
    Debug::LogError("AnimatorController " + name_ + ": " + what + " on unknown state \"" + name +
                    "\" (add the state first)");
    return nullptr;
  }
  return &states_[i];
}

// Stores the factory, not an instance: the controller is shared, and each animator makes its own
// behaviours from it.
void AnimatorController::AddBehaviourFactory(
    const std::string& state, std::function<std::unique_ptr<StateMachineBehaviour>()> factory) {
  if (AnimatorState* s = StateOrReport(state, "AddBehaviour"))
    s->behaviours.push_back(std::move(factory));
}

// The time is kept as given. A looping state uses only its fraction, so 1.0 fires at the start of
// each cycle, while a state that does not loop fires it once the clock reaches the end.
void AnimatorController::AddEvent(const std::string& state, float normalizedTime,
                                  std::function<void(Animator&)> callback) {
  if (AnimatorState* s = StateOrReport(state, "AddEvent"))
    s->events.push_back(AnimatorState::Event{normalizedTime, std::move(callback)});
}

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(int id) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].id == id) return static_cast<int>(i);
  return -1;
}

// Compares the text itself, so AddParameter's duplicate check does not depend on hashes.
int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// An unknown name yields -1, which Animator::Holds treats as a condition that fails. A wrong kind
// only warns and the index is still returned, since bools and triggers share one value array.
int AnimatorController::ParameterFor(const std::string& name, AnimatorParameterType type) {
  int i = FindParameter(name);
  if (i < 0) {
    Debug::LogError("AnimatorController " + name_ + ": a transition tests \"" + name +
                    "\", which is no parameter (add it with AddBool/AddTrigger first); the "
                    "condition never holds");
  } else if (parameters_[i].type != type) {
    Debug::LogWarning("AnimatorController " + name_ + ": \"" + name + "\" is tested as a " +
                      (type == AnimatorParameterType::Trigger ? "trigger" : "bool") +
                      " but was added as the other kind");
  }
  return i;
}

}  // namespace engine
