#pragma once
// Seeks its target but slows down inside `slowingRadius`, so the agent comes to rest on it: the
// desired speed falls linearly from the maximum at the radius to zero at the target.
#include "engine/steering/SeekBehavior.h"

namespace engine {

class ArriveBehavior : public SeekBehavior {
 public:
  float slowingRadius = 3.0f;   // units
  float arrivalRadius = 0.05f;  // within this distance the agent only brakes

  void GetSteeringBehaviorVector(Vector3& steer, SteeringAgent& agent,
                                 std::span<const Neighbor> surroundings) override;
};

}  // namespace engine
