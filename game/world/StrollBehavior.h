#pragma once
// A walking human's stroll: ahead on the ground at the settings' top speed, the heading drifting
// left and right with noise along the agent's own row (seeded by its id within the scene), so
// humans wander the streets in slow curves and never in step.
#include "engine/steering/SteeringBehavior.h"

class StrollBehavior : public engine::SteeringBehavior {
 public:
  float turnScope = 120.0f;    // degrees, the full swing of the heading offset
  float turnIntensity = 0.3f;  // how fast the heading drifts along the noise

  void GetSteeringBehaviorVector(engine::Vector3& steer, engine::SteeringAgent& agent,
                                 std::span<const engine::Neighbor> surroundings) override;
  bool CanUseTagFilter() const override { return false; }
};
