#pragma once
// One neighbour of a steering agent, as the behaviours see it.
#include "engine/core/Math.h"

namespace engine {

class SteeringAgent;

struct Neighbor {
  SteeringAgent* agent = nullptr;
  Vector3 offset{0.0f};      // the neighbour's position minus the agent's, at the start of the step
  float sqrDistance = 0.0f;  // dot(offset, offset)
  Vector3 forward{0.0f, 0.0f, 1.0f};  // the neighbour's forward at the start of the step
};

}  // namespace engine
