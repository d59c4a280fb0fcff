#include "engine/steering/Neighborhood.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/steering/SteeringAgent.h"

namespace engine {

namespace {
bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Neighborhood::~Neighborhood() { DetachAll(); }

void Neighborhood::OnDestroy() { DetachAll(); }

// Runs from OnDestroy and again from the destructor; the second run finds empty lists. Resetting
// the agents' back pointers keeps those that live on from reaching a dead neighbourhood.
void Neighborhood::DetachAll() {
  for (SteeringAgent* a : members_) {
    a->neighborhood_ = nullptr;
    a->memberIndex_ = -1;
    a->gridIndex_ = -1;
  }
  members_.clear();
  active_.clear();
  collected_.clear();
  collectedPositions_.clear();
  slotAgents_.clear();
  slotForwards_.clear();
  grid_.Clear();
}

void Neighborhood::Join(SteeringAgent* agent) {
  assert(agent && agent->neighborhood_ == nullptr &&
         "Neighborhood::Join of an agent still in another neighbourhood");
  agent->neighborhood_ = this;
  agent->memberIndex_ = static_cast<int>(members_.size());
  // No slot yet: others cannot find the agent until the next Step puts it in the grid.
  agent->gridIndex_ = -1;
  agent->steeredStep_ = -1;
  members_.push_back(agent);
}

void Neighborhood::Leave(SteeringAgent* agent) {
  assert(agent && agent->neighborhood_ == this &&
         "Neighborhood::Leave of an agent that is no member");
  ForgetGridSlot(agent);
  const int index = agent->memberIndex_;
  if (index >= 0 && index < agentCount() && members_[index] == agent) {
    // Keep the joining order, so that stepping stays in a stable order.
    members_.erase(members_.begin() + index);
    // Removing index 1 of four members moves the last two to 1 and 2, so their stored indices must
    // follow.
    for (int i = index; i < agentCount(); ++i) members_[i]->memberIndex_ = i;
  }
  agent->neighborhood_ = nullptr;
  agent->memberIndex_ = -1;
  agent->steeredStep_ = -1;
}

void Neighborhood::ForgetGridSlot(SteeringAgent* agent) {
  const int slot = agent->gridIndex_;
  // The slot is emptied, not erased: erasing would shift the later slots away from the grid's
  // points. The bounds and identity tests keep a stale index from clearing another agent's slot.
  if (slot >= 0 && slot < static_cast<int>(slotAgents_.size()) && slotAgents_[slot] == agent)
    slotAgents_[slot] = nullptr;
  agent->gridIndex_ = -1;
}

void Neighborhood::SetBounds(Vector3 center, Vector3 size) {
  assert(size.x >= 0 && size.y >= 0 && size.z >= 0 &&
         "Neighborhood::SetBounds with a negative size");
  // Where asserts are compiled out, abs still keeps boundsMin at or below boundsMax. Centre 10
  // with size 4 gives 8 to 12.
  const Vector3 half = glm::abs(size) * 0.5f;
  boundsMin = center - half;
  boundsMax = center + half;
}

bool Neighborhood::ValidatePosition(Vector3& p) const {
  const Vector3 before = p;
  // A NaN coordinate fails both comparisons and so is not clamped.
  for (int i = 0; i < 3; ++i) {
    if (p[i] < boundsMin[i]) p[i] = boundsMin[i];
    if (p[i] > boundsMax[i]) p[i] = boundsMax[i];
  }
  return p == before;
}

void Neighborhood::ValidateVelocity(Vector3& v) const {
  if (planar) v.y = 0.0f;
}

void Neighborhood::StepIfNeeded() {
  if (lastStep_ != Time::fixedStepCount) Step();
}

void Neighborhood::Step() {
  lastStep_ = Time::fixedStepCount;
  active_.clear();
  collected_.clear();
  collectedPositions_.clear();
  collectedForwards_.clear();

  // The agents are read and written in joining order (about the order they lie in memory), not
  // in the grid's: a big horde's agents no longer fit the cache, and the grid's order is scattered
  // over them. A member in no slot has no grid index already (Leave forgets a slot).
  float largestRadius = 0.0f;
  for (SteeringAgent* a : members_) {
    a->gridIndex_ = -1;
    if (!a->isActiveAndEnabled()) continue;
    a->RefreshFromTransform();
    active_.push_back(a);
    if (a->activeSettings)
      largestRadius = std::max(largestRadius, a->activeSettings->neighborRadius);
    // An agent at a broken position still steers, but nobody sees it.
    if (!IsFinite(a->position)) continue;
    if (!tagFilter.empty() && !tagFilter.ContainsBit(a->TagBit())) continue;
    collected_.push_back(a);
    collectedPositions_.push_back(a->position);
    collectedForwards_.push_back(a->forward);
  }
  // Cells of half the radius: a query scans 5 × 5 small cells, fewer candidates than 3 × 3 big
  // ones.
  const float cell =
      cellSize > 0.0f ? cellSize : (largestRadius > 0.0f ? largestRadius * 0.5f : 1.0f);
  grid_.Build(collectedPositions_, cell);
  const std::vector<int>& order = grid_.order();
  const int n = static_cast<int>(order.size());
  slotAgents_.resize(n);
  slotForwards_.resize(n);
  slotOf_.resize(n);
  for (int slot = 0; slot < n; ++slot) {
    const int i = order[slot];
    slotAgents_[slot] = collected_[i];
    slotForwards_[slot] = collectedForwards_[i];
    slotOf_[i] = slot;
  }
  for (int i = 0; i < n; ++i) collected_[i]->gridIndex_ = slotOf_[i];

  if (scratch_.size() < static_cast<size_t>(n)) scratch_.resize(n);
  if (hitScratch_.size() < static_cast<size_t>(n)) hitScratch_.resize(n);
  for (SteeringAgent* a : active_) {
    const int count = GatherInto(*a, scratch_.data(), hitScratch_.data());
    a->ComputeSteering(std::span<const Neighbor>(scratch_.data(), count));
  }
}

int Neighborhood::GatherInto(const SteeringAgent& agent, Neighbor* out, Candidate* hits) const {
  if (!agent.activeSettings) return 0;
  const float radius = agent.activeSettings->neighborRadius;
  const float r2 = radius * radius;
  const Vector3 center = agent.position;
  // An agent of another neighbourhood has an index into a different grid, which must not exclude a
  // slot here.
  const int self = agent.neighborhood_ == this ? agent.gridIndex_ : -1;

  // First the slots within the radius, without a branch on the distance test (every candidate is
  // written, the count advances only on a hit); then the records of the hits. The arrays are read
  // through local pointers, which the stores cannot alias.
  const Vector3* const points = grid_.sortedPoints().data();
  int hitCount = 0;
  grid_.ForEachCandidateRange(center, radius, [&](int begin, int end) {
    int k = hitCount;
    for (int i = begin; i < end; ++i) {
      const Vector3 d = points[i] - center;
      const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
      // Stays within a buffer of grid size even though misses are written too: k never exceeds the
      // number of slots already scanned.
      hits[k] = Candidate{d2, i};
      k += static_cast<int>((d2 <= r2) & (i != self));
    }
    hitCount = k;
  });
  const int keep = agent.activeSettings->maxNeighbors;
  if (keep > 0 && hitCount > keep) {
    // Moves the nearest `keep` hits to the front in linear time, without sorting them: with 12
    // hits and a limit of 7, the first 7 are the nearest, in no particular order. A limit of 0 or
    // less keeps all hits.
    std::nth_element(
        hits, hits + (keep - 1), hits + hitCount,
        [](const Candidate& a, const Candidate& b) { return a.sqrDistance < b.sqrDistance; });
    hitCount = keep;
  }
  SteeringAgent* const* const agents = slotAgents_.data();
  const Vector3* const forwards = slotForwards_.data();
  int count = 0;
  for (int h = 0; h < hitCount; ++h) {
    const int i = hits[h].slot;
    SteeringAgent* const other = agents[i];
    if (!other || other == &agent) continue;  // left since the step, or not in the grid itself
    Neighbor& n = out[count++];
    n.agent = other;
    n.offset = points[i] - center;
    n.sqrDistance = hits[h].sqrDistance;
    n.forward = forwards[i];
  }
  return count;
}

void Neighborhood::GatherNeighbors(const SteeringAgent& agent, std::vector<Neighbor>& out) const {
  // Room for every point of the grid: no query can return more.
  const size_t room = static_cast<size_t>(grid_.size());
  if (out.size() < room) out.resize(room);
  if (hitScratch_.size() < room) hitScratch_.resize(room);
  // GatherInto writes through raw pointers and cannot grow the buffers, hence the full size first
  // and the cut to the real count here.
  out.resize(static_cast<size_t>(GatherInto(agent, out.data(), hitScratch_.data())));
}

// Unlike GatherInto, this applies no maxNeighbors limit and leaves nobody out as self, so an agent
// standing at `center` is listed too. A negative radius finds nothing.
void Neighborhood::FindNeighbors(Vector3 center, float radius,
                                 std::vector<SteeringAgent*>& out) const {
  out.clear();
  const float r2 = radius * radius;
  const std::vector<Vector3>& points = grid_.sortedPoints();
  grid_.ForEachCandidateRange(center, radius, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      const Vector3 d = points[i] - center;
      if (d.x * d.x + d.y * d.y + d.z * d.z <= r2 && slotAgents_[i]) out.push_back(slotAgents_[i]);
    }
  });
}

}  // namespace engine
