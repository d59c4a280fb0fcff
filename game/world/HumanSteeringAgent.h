#pragma once
// A walking human's steering agent: the flocking package computes the acceleration (wander and
// separation from the other humans); this agent turns it into the body's ground velocity and
// faces the human along it, which also stands a human spawned tilted upright.
#include "engine/steering/SteeringAgent.h"

namespace engine {
class Rigidbody;
}

class HumanSteeringAgent : public engine::SteeringAgent {
 public:
  engine::Rigidbody* body = nullptr;  // the human's body, taken at creation

  void Create() override;
  void ApplySteeringAcceleration() override {}
  void FixedUpdate() override;
};
