#pragma once
// Tuning shared by the agents of a flock (hold it in a shared_ptr and hand the same one to every
// agent): speed and force limits, how far an agent sees, and the weighted behaviours.
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/steering/SteeringBehavior.h"

namespace engine {

class SteeringSettings {
 public:
  float maxSpeed = 5.0f;        // units per second, before the agent's throttle
  float maxForce = 10.0f;       // units per second², the cap of the summed acceleration
  float neighborRadius = 3.0f;  // an agent sees the neighbours within this distance
  // Only the nearest this many are seen; 0: all within the radius. It changes what agents react
  // to, not the cost: the selection costs more than the behaviours save.
  int maxNeighbors = 0;

  // Summed in this order. Shared pointers so that one behaviour can sit in several settings.
  std::vector<std::shared_ptr<SteeringBehavior>> behaviors;

  template <class T, class... Args>
  T* AddBehavior(Args&&... args) {
    static_assert(std::is_base_of_v<SteeringBehavior, T>,
                  "AddBehavior of a type that is no SteeringBehavior");
    auto b = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    behaviors.push_back(std::move(b));
    return raw;
  }
  // The first behaviour of type T, or nullptr.
  template <class T>
  T* GetBehavior() const {
    for (auto& b : behaviors)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
};

}  // namespace engine
