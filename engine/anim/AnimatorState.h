#pragma once
// One state of an animator controller: a named clip of a given length. A looping state repeats
// (its events fire every cycle); a non-looping one holds its last frame, its normalized time
// growing past 1.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator;
class StateMachineBehaviour;

struct AnimatorState {
  // A callback at a point of the clip, like an event keyed on its timeline.
  struct Event {
    float normalizedTime = 1.0f;
    std::function<void(Animator&)> callback;
  };

  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  float speed = 1.0f;
  std::vector<int> transitions;  // indices into the controller's transitions, in order
  std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviours;
  std::vector<Event> events;
};

}  // namespace engine
