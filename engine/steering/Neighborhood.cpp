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

void Neighborhood::DetachAll() {
  for (SteeringAgent* a : members_) {
    a->neighborhood_ = nullptr;
    a->memberIndex_ = -1;
    a->gridIndex_ = -1;
  }
  members_.clear();
  active_.clear();
  gridAgents_.clear();
  gridPositions_.clear();
  grid_.Clear();
}

void Neighborhood::Join(SteeringAgent* agent) {
  assert(agent && agent->neighborhood_ == nullptr && "Neighborhood::Join of an agent still in another neighbourhood");
  agent->neighborhood_ = this;
  agent->memberIndex_ = static_cast<int>(members_.size());
  agent->gridIndex_ = -1;
  agent->steeredStep_ = -1;
  members_.push_back(agent);
}

void Neighborhood::Leave(SteeringAgent* agent) {
  assert(agent && agent->neighborhood_ == this && "Neighborhood::Leave of an agent that is no member");
  ForgetGridSlot(agent);
  const int index = agent->memberIndex_;
  if (index >= 0 && index < agentCount() && members_[index] == agent) {
    // Keep the joining order, so that stepping stays in a stable order.
    members_.erase(members_.begin() + index);
    for (int i = index; i < agentCount(); ++i) members_[i]->memberIndex_ = i;
  }
  agent->neighborhood_ = nullptr;
  agent->memberIndex_ = -1;
  agent->steeredStep_ = -1;
}

void Neighborhood::ForgetGridSlot(SteeringAgent* agent) {
  const int slot = agent->gridIndex_;
  if (slot >= 0 && slot < static_cast<int>(gridAgents_.size()) && gridAgents_[slot] == agent)
    gridAgents_[slot] = nullptr;
  agent->gridIndex_ = -1;
}

void Neighborhood::SetBounds(Vector3 center, Vector3 size) {
  assert(size.x >= 0 && size.y >= 0 && size.z >= 0 && "Neighborhood::SetBounds with a negative size");
  const Vector3 half = glm::abs(size) * 0.5f;
  boundsMin = center - half;
  boundsMax = center + half;
}

bool Neighborhood::ValidatePosition(Vector3& p) const {
  const Vector3 before = p;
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
  for (SteeringAgent* a : gridAgents_)
    if (a) a->gridIndex_ = -1;
  active_.clear();
  gridAgents_.clear();
  gridPositions_.clear();

  float largestRadius = 0.0f;
  for (SteeringAgent* a : members_) {
    if (!a->isActiveAndEnabled()) continue;
    a->RefreshFromTransform();
    active_.push_back(a);
    if (a->activeSettings) largestRadius = std::max(largestRadius, a->activeSettings->neighborRadius);
    // An agent at a broken position still steers, but nobody sees it.
    if (!IsFinite(a->position)) continue;
    if (!tagFilter.empty() && !tagFilter.ContainsBit(a->TagBit())) continue;
    a->gridIndex_ = static_cast<int>(gridAgents_.size());
    gridAgents_.push_back(a);
    gridPositions_.push_back(a->position);
  }
  const float cell = cellSize > 0.0f ? cellSize : (largestRadius > 0.0f ? largestRadius : 1.0f);
  grid_.Build(gridPositions_, cell);

  for (SteeringAgent* a : active_) {
    GatherNeighbors(*a, scratch_);
    a->ComputeSteering(scratch_);
  }
}

void Neighborhood::GatherNeighbors(const SteeringAgent& agent, std::vector<Neighbor>& out) const {
  out.clear();
  if (!agent.activeSettings) return;
  const Vector3 center = agent.position;
  grid_.ForEachInRadius(center, agent.activeSettings->neighborRadius,
                        [&](int index, const Vector3& p, float sqrDistance) {
                          SteeringAgent* other = gridAgents_[index];
                          if (!other || other == &agent) return;
                          out.push_back(Neighbor{other, p - center, sqrDistance});
                        });
  const int keep = agent.activeSettings->maxNeighbors;
  if (keep > 0 && static_cast<int>(out.size()) > keep) {
    std::nth_element(out.begin(), out.begin() + (keep - 1), out.end(),
                     [](const Neighbor& a, const Neighbor& b) { return a.sqrDistance < b.sqrDistance; });
    out.resize(keep);
  }
}

void Neighborhood::FindNeighbors(Vector3 center, float radius, std::vector<SteeringAgent*>& out) const {
  out.clear();
  grid_.ForEachInRadius(center, radius, [&](int index, const Vector3&, float) {
    if (SteeringAgent* a = gridAgents_[index]) out.push_back(a);
  });
}

}  // namespace engine
