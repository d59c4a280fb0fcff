#pragma once
// The space a flock lives in: its members, the bounds that validate their positions, and the grid
// through which they find their neighbours. Put it on a flock object and Spawn agents into it.
// Members are stepped together, once per fixed step, by the first member whose FixedUpdate runs:
// every member steers from the same snapshot of positions.
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/steering/Neighbor.h"
#include "engine/steering/NeighborGrid.h"
#include "engine/steering/SteeringTagSet.h"

namespace engine {

class SteeringAgent;

class Neighborhood : public Component {
 public:
  Neighborhood() = default;
  ~Neighborhood() override;

  // Members' positions are kept inside [boundsMin, boundsMax]; unbounded by default.
  Vector3 boundsMin{-std::numeric_limits<float>::infinity()};
  Vector3 boundsMax{std::numeric_limits<float>::infinity()};
  bool planar = false;    // velocities keep y = 0: the flock moves on the ground plane
  float cellSize = 0.0f;  // grid cell side; 0: the largest neighbour radius among the members
  // Only members with one of these tags are seen as neighbours (all still steer); empty: all.
  SteeringTagSet tagFilter;

  void SetBounds(Vector3 center, Vector3 size);
  // Clamps into the bounds; true if `p` was already inside.
  bool ValidatePosition(Vector3& p) const;
  void ValidateVelocity(Vector3& v) const;

  // Members in joining order, enabled or not.
  const std::vector<SteeringAgent*>& agents() const { return members_; }
  int agentCount() const { return static_cast<int>(members_.size()); }

  // Steers every enabled member now: refresh, re-bin, compute accelerations.
  void Step();
  // Step() unless it already ran in the current fixed step.
  void StepIfNeeded();

  // The members seen as neighbours within `radius` of `center`, from the last step's grid
  // (positions as they were then). `out` is cleared first.
  void FindNeighbors(Vector3 center, float radius, std::vector<SteeringAgent*>& out) const;
  // The neighbours `agent` sees now, from the last step's grid, as its behaviours get them
  // (before any behaviour's tag filter). `out` is cleared first.
  void GatherNeighbors(const SteeringAgent& agent, std::vector<Neighbor>& out) const;
  const NeighborGrid& grid() const { return grid_; }

  void OnDestroy() override;

 private:
  friend class SteeringAgent;
  void Join(SteeringAgent* agent);
  void Leave(SteeringAgent* agent);
  void ForgetGridSlot(SteeringAgent* agent);
  void DetachAll();

  std::vector<SteeringAgent*> members_;
  struct Candidate {
    float sqrDistance;
    int slot;
  };
  // Writes what `agent` sees to out[0, n) and returns n; both buffers must hold grid().size().
  int GatherInto(const SteeringAgent& agent, Neighbor* out, Candidate* hits) const;

  std::vector<SteeringAgent*> active_;     // enabled members of the last step
  std::vector<SteeringAgent*> collected_;  // members put in the grid, in collection order
  std::vector<Vector3> collectedPositions_;
  std::vector<Vector3> collectedForwards_;
  std::vector<int> slotOf_;                 // collection index -> grid slot
  std::vector<SteeringAgent*> slotAgents_;  // grid's sorted slot -> agent (null once it left)
  std::vector<Vector3> slotForwards_;       // grid's sorted slot -> forward
  std::vector<Neighbor> scratch_;
  mutable std::vector<Candidate> hitScratch_;
  NeighborGrid grid_;
  long lastStep_ = -1;
};

}  // namespace engine
