#pragma once
// A steering agent: a component that sums its settings' behaviours into an acceleration every
// fixed step and, unless a subclass takes over, moves its object with it.
//
// Positions, velocities and directions are in the space of the object's parent (its local
// space); the agents of one neighbourhood are expected to share a parent (or have none).
//
// Each fixed step, while the component is enabled and its object active:
//   1. its neighbourhood (if any) refreshes every member's position and forward from its
//      transform, re-bins them and computes every member's `acceleration` from the same snapshot;
//   2. the agent's ApplySteeringAcceleration() runs.
// A subclass that overrides FixedUpdate must call SteeringAgent::FixedUpdate() first, then read
// `acceleration`. Disabling the component stops its steering (its acceleration reads zero and it
// is no longer anyone's neighbour); enabling it resumes both.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/steering/Neighbor.h"
#include "engine/steering/SteeringSettings.h"

namespace engine {

class Neighborhood;

class SteeringAgent : public Behaviour {
 public:
  SteeringAgent() = default;
  ~SteeringAgent() override;

  // Shared by the agents of a flock; set it before the agent's first fixed step. Without it the
  // agent does not steer (logged once).
  std::shared_ptr<SteeringSettings> activeSettings;

  Vector3 velocity{0.0f};             // units per second
  Vector3 position{0.0f};             // local position; refreshed from the transform each step
  Vector3 forward{0.0f, 0.0f, 1.0f};  // local forward; refreshed from the transform each step
  // The summed, weighted and clamped behaviour forces of the current step (units/s²). Written
  // by the package each step; zero while the agent is disabled.
  Vector3 acceleration{0.0f};
  float throttle = 1.0f;         // 0..1, scales the maximum speed
  bool orientToVelocity = true;  // the default application turns the object along its velocity
  // The agent's own place relative to a seek or arrive target (a slot in a formation): in the
  // target transform's own frame, or added as is to a target point. Zero: the target itself.
  Vector3 targetOffset{0.0f};

  float MaxSpeed() const;  // activeSettings' maximum speed (0 without settings)
  float MaxForce() const;  // activeSettings' maximum force (0 without settings)
  Neighborhood* neighborhood() const { return neighborhood_; }

  // The creation step, run from Awake. Subclasses extend it and call the base first.
  virtual void Create();
  // Joins `neighborhood` (nullptr: none, the agent steers alone), puts the agent at `position`
  // (validated against the neighbourhood), and clears its velocity and acceleration.
  virtual void Spawn(Neighborhood* neighborhood, Vector3 position);
  // Moves the agent to another neighbourhood without touching its position.
  void SetNeighborhood(Neighborhood* neighborhood);

  // Integrates `acceleration` into `velocity` (limited to MaxSpeed() × throttle, then validated)
  // and `velocity` into `position` (validated), writes the transform, and turns the object along
  // the velocity when `orientToVelocity`. Subclasses that move their object some other way (a
  // rigid body) override it to do nothing and read `acceleration` themselves.
  virtual void ApplySteeringAcceleration();
  // Corrects `velocity` in place against the neighbourhood (flattened on a planar one).
  virtual void ValidateVelocity();
  // Corrects `position` in place against the neighbourhood's bounds; true if it was already valid.
  virtual bool ValidatePosition();

  // Computes `acceleration` from these neighbours now. The neighbourhood calls it for each
  // member; exposed for tools and tests that drive an agent by hand.
  void ComputeSteering(std::span<const Neighbor> surroundings);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  friend class Neighborhood;
  void RefreshFromTransform();
  uint64_t TagBit();

  Neighborhood* neighborhood_ = nullptr;
  int memberIndex_ = -1;   // index in the neighbourhood's member list
  int gridIndex_ = -1;     // index in the neighbourhood's last grid, or -1
  long steeredStep_ = -1;  // the fixed step whose acceleration has been computed
  std::string tagName_;    // the tag whose bit is cached
  uint64_t tagBit_ = 0;
  bool tagCached_ = false;
  bool warnedNoSettings_ = false;
};

}  // namespace engine
