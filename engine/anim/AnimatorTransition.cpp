/*
 * Each builder call appends to the transition and returns it for chaining. Parameter names become
 * indices through owner_, which must be set before WhenTrigger or WhenBool runs.
 */
#include "engine/anim/AnimatorTransition.h"

#include "engine/anim/AnimatorController.h"

namespace engine {

AnimatorTransition& AnimatorTransition::WhenTrigger(const std::string& name) {
  conditions.push_back({Mode::Trigger, owner_->ParameterFor(name, AnimatorParameterType::Trigger)});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenBool(const std::string& name, bool value) {
  conditions.push_back(
      {value ? Mode::If : Mode::IfNot, owner_->ParameterFor(name, AnimatorParameterType::Bool)});
  return *this;
}

AnimatorTransition& AnimatorTransition::WithExitTime(float normalizedTime) {
  hasExitTime = true;
  // Negative times become 0; values above 1 are kept as given.
  exitTime = normalizedTime < 0.0f ? 0.0f : normalizedTime;
  return *this;
}

}  // namespace engine
