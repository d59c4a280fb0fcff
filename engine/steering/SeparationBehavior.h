#pragma once
// Pushes the agent away from neighbours closer than `radius`, harder the closer they are; full
// force once the pushes add up to one neighbour at zero distance. Agents at the very same point
// part along a direction drawn from their instance ids, so they never stay stuck together.
#include "engine/steering/SteeringBehavior.h"

namespace engine {

class SeparationBehavior : public SteeringBehavior {
 public:
  float radius = 0.0f;  // units; 0: the whole neighbour radius of the agent's settings

  void GetSteeringBehaviorVector(Vector3& steer, SteeringAgent& agent,
                                 std::span<const Neighbor> surroundings) override;
};

}  // namespace engine
