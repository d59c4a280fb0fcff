#pragma once
// A parameter of an animator controller: a bool, or a trigger (a bool that the transition using
// it clears).
#include <string>

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int id = 0;  // Animator::StringToHash(name)
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultValue = false;  // bools only; triggers start cleared
};

}  // namespace engine
