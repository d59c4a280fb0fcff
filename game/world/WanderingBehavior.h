#pragma once
// A slowly drifting wander force: the agent's forward, tilted by the same noise-driven angle
// about x and about z, at the settings' maximum force. Each agent drifts along its own noise row
// (seeded by its id within the scene), so two agents never wander in step.
#include "engine/steering/SteeringBehavior.h"

class WanderingBehavior : public engine::SteeringBehavior {
 public:
  float wanderScope = 90.0f;     // degrees, the full swing of the angle
  float wanderIntensity = 1.0f;  // how fast the angle drifts along the noise

  void GetSteeringBehaviorVector(engine::Vector3& steer, engine::SteeringAgent& agent,
                                 std::span<const engine::Neighbor> surroundings) override;
  bool CanUseTagFilter() const override { return false; }

  // The wander angle (degrees) of the agent with this id at game time `time`.
  float WanderAngle(int sceneInstanceId, float time) const;
};
