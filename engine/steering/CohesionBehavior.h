#pragma once
// Pulls the agent towards the centre of its neighbours within `radius`; the pull grows with the
// distance to the centre, reaching the full force at `radius`.
#include "engine/steering/SteeringBehavior.h"

namespace engine {

class CohesionBehavior : public SteeringBehavior {
 public:
  float radius = 0.0f;  // units; 0: the whole neighbour radius of the agent's settings

  void GetSteeringBehaviorVector(Vector3& steer, SteeringAgent& agent,
                                 std::span<const Neighbor> surroundings) override;
};

}  // namespace engine
