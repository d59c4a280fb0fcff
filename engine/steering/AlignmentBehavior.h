#pragma once
// Turns the agent towards the mean heading (forward) of its neighbours within `radius`: the force
// is the mean heading minus the agent's own forward, scaled to the maximum force.
#include "engine/steering/SteeringBehavior.h"

namespace engine {

class AlignmentBehavior : public SteeringBehavior {
 public:
  float radius = 0.0f;  // units; 0: the whole neighbour radius of the agent's settings

  void GetSteeringBehaviorVector(Vector3& steer, SteeringAgent& agent,
                                 std::span<const Neighbor> surroundings) override;
};

}  // namespace engine
