/*
 * Turns the neighbours an agent sees into one clamped acceleration, then integrates it into
 * velocity, position and the transform. In a fixed step, FixedUpdate first gives the neighbourhood
 * the chance to run its batch, which calls ComputeSteering for its members. steeredStep_ records
 * which step the acceleration belongs to, so an agent the batch missed computes its own and one it
 * covered does not repeat the work. Applying comes last and works on the forces of the current
 * step.
 */
#include "engine/steering/SteeringAgent.h"

#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/steering/Neighborhood.h"

namespace engine {

namespace {
// Main thread only; reused so that a step allocates nothing once warmed up.
std::vector<Neighbor>& FilterScratch() {
  static std::vector<Neighbor> v;
  return v;
}
// Separate from FilterScratch because ComputeSteering may be reading this vector through its span
// while it fills the other; with one shared vector, clear() would wipe the input.
std::vector<Neighbor>& LoneScratch() {
  static std::vector<Neighbor> v;
  return v;
}
bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

SteeringAgent::~SteeringAgent() {
  if (neighborhood_) neighborhood_->Leave(this);
}

float SteeringAgent::MaxSpeed() const { return activeSettings ? activeSettings->maxSpeed : 0.0f; }
float SteeringAgent::MaxForce() const { return activeSettings ? activeSettings->maxForce : 0.0f; }

void SteeringAgent::Awake() { Create(); }

void SteeringAgent::Create() { RefreshFromTransform(); }

void SteeringAgent::OnEnable() { steeredStep_ = -1; }

void SteeringAgent::OnDisable() {
  acceleration = Vector3(0.0f);
  steeredStep_ = -1;
  if (neighborhood_) neighborhood_->ForgetGridSlot(this);
}

void SteeringAgent::Spawn(Neighborhood* neighborhood, Vector3 spawnPosition) {
  // The neighbourhood comes first because ValidatePosition checks against it, and the transform is
  // written only after the position has been corrected.
  SetNeighborhood(neighborhood);
  position = spawnPosition;
  ValidatePosition();
  transform()->SetLocalPosition(position);
  forward = transform()->localRotation() * Vector3(0.0f, 0.0f, 1.0f);
  velocity = Vector3(0.0f);
  acceleration = Vector3(0.0f);
  steeredStep_ = -1;
}

void SteeringAgent::SetNeighborhood(Neighborhood* neighborhood) {
  if (neighborhood == neighborhood_) return;
  if (neighborhood_) neighborhood_->Leave(this);
  if (neighborhood) neighborhood->Join(this);
}

void SteeringAgent::RefreshFromTransform() {
  const Transform* t = transform();
  position = t->localPosition();
  forward = t->localRotation() * Vector3(0.0f, 0.0f, 1.0f);
}

uint64_t SteeringAgent::TagBit() {
  const std::string& tag = gameObject()->tag;
  // Tags can change at run time, so the text is compared on each call. tagCached_ covers the first
  // call, when tagName_ has not been filled in yet.
  if (!tagCached_ || tag != tagName_) {
    tagName_ = tag;
    tagBit_ = SteeringTagSet::BitOf(tag);
    tagCached_ = true;
  }
  return tagBit_;
}

void SteeringAgent::FixedUpdate() {
  if (neighborhood_) neighborhood_->StepIfNeeded();
  if (steeredStep_ != Time::fixedStepCount) {
    // Not part of this step's batch: steering alone, or enabled or joined after the batch ran.
    RefreshFromTransform();
    std::vector<Neighbor>& around = LoneScratch();
    around.clear();
    if (neighborhood_) neighborhood_->GatherNeighbors(*this, around);
    ComputeSteering(around);
  }
  ApplySteeringAcceleration();
}

void SteeringAgent::ComputeSteering(std::span<const Neighbor> surroundings) {
  // Marked before the settings check, so an agent without settings also counts as done for this
  // step.
  steeredStep_ = Time::fixedStepCount;
  acceleration = Vector3(0.0f);
  if (!activeSettings) {
    if (!warnedNoSettings_) {
      warnedNoSettings_ = true;
      Debug::LogError("SteeringAgent on \"" + gameObject()->name +
                      "\" has no activeSettings: give the template its flock's settings");
    }
    return;
  }
  Vector3 sum(0.0f);
  for (const auto& behavior : activeSettings->behaviors) {
    if (!behavior || !behavior->enabled || behavior->weight == 0.0f) continue;
    std::span<const Neighbor> seen = surroundings;
    if (behavior->UsesTagFilter() && !surroundings.empty()) {
      std::vector<Neighbor>& filtered = FilterScratch();
      filtered.clear();
      for (const Neighbor& n : surroundings)
        if (behavior->tagFilter.ContainsBit(n.agent->TagBit())) filtered.push_back(n);
      seen = filtered;
    }
    Vector3 steer(0.0f);
    behavior->GetSteeringBehaviorVector(steer, *this, seen);
    // A single NaN would pass through the sum into velocity and position and stay there. The other
    // behaviours still count.
    if (!IsFinite(steer)) {
      static bool warned = false;
      if (!warned) {
        warned = true;
        Debug::LogError("A steering behaviour returned a non-finite force; it is ignored");
      }
      continue;
    }
    sum += steer * behavior->weight;
  }
  // Clamped after summing, so opposite forces cancel first: with maxForce 10, weighted forces of 8
  // and 8 in one direction give 10, head-on they give 0.
  acceleration = Math::ClampMagnitude(sum, std::max(0.0f, activeSettings->maxForce));
}

void SteeringAgent::ApplySteeringAcceleration() {
  const float dt = Time::fixedDeltaTime;
  velocity += acceleration * dt;
  // With maxSpeed 5 and throttle 0.5 the limit is 2.5 units per second.
  velocity = Math::ClampMagnitude(velocity, std::max(0.0f, MaxSpeed() * Math::Clamp01(throttle)));
  ValidateVelocity();
  position += velocity * dt;
  ValidatePosition();
  Transform* t = transform();
  t->SetLocalPosition(position);
  const float speed2 = Math::SqrMagnitude(velocity);
  // The limit is on the squared speed, so below 0.0001 units per second the object keeps its
  // heading and no division by zero can occur.
  if (orientToVelocity && speed2 > 1e-8f) {
    forward = velocity / std::sqrt(speed2);
    t->SetLocalRotation(Math::LookRotation(forward));
  }
}

void SteeringAgent::ValidateVelocity() {
  if (neighborhood_) neighborhood_->ValidateVelocity(velocity);
}

bool SteeringAgent::ValidatePosition() {
  return neighborhood_ ? neighborhood_->ValidatePosition(position) : true;
}

}  // namespace engine
