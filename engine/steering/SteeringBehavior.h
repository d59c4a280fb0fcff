#pragma once
// Base of the steering behaviours. A behaviour is shared by every agent whose settings list it, so
// it keeps no per-agent state: everything it needs comes from the agent and its surroundings.
#include <span>

#include "engine/core/Math.h"
#include "engine/steering/Neighbor.h"
#include "engine/steering/SteeringTagSet.h"

namespace engine {

class SteeringAgent;

class SteeringBehavior {
 public:
  virtual ~SteeringBehavior() = default;

  float weight = 1.0f;  // the force is multiplied by this before the agent sums its behaviours
  bool enabled = true;  // a disabled behaviour is skipped

  // The force this behaviour asks for, in units/s², at most agent.MaxForce() long, before
  // weighting. `surroundings` are the agent's neighbours within its settings' neighbour radius
  // (without the agent itself), already reduced to `tagFilter` when the filter applies; the span
  // and the Neighbor records are valid during the call only. Called during the agent's fixed step.
  virtual void GetSteeringBehaviorVector(Vector3& steer, SteeringAgent& agent,
                                         std::span<const Neighbor> surroundings) = 0;

  // Whether `tagFilter` may narrow the surroundings. Behaviours that ignore neighbours say no.
  virtual bool CanUseTagFilter() const { return true; }
  // Only neighbours whose tag is in this set are passed to the behaviour; empty means all.
  SteeringTagSet tagFilter;
  bool UsesTagFilter() const { return CanUseTagFilter() && !tagFilter.empty(); }
};

}  // namespace engine
