#include "engine/physics/ContactTracker.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

uint64_t ContactTracker::Key(const Collider* a, const Collider* b) {
  uint32_t x = static_cast<uint32_t>(a->InstanceId()), y = static_cast<uint32_t>(b->InstanceId());
  if (x > y) std::swap(x, y);
  return (static_cast<uint64_t>(x) << 32) | y;
}

void ContactTracker::BeginScan() { ++stamp_; }

void ContactTracker::Touch(Collider* a, Collider* b, float distance, Vector3 point) {
  if (a == b) return;
  if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
  const uint64_t key = Key(a, b);
  auto it = pairs_.find(key);
  if (it != pairs_.end()) {
    it->second.stamp = stamp_;
    it->second.point = point;
    return;
  }
  if (distance > kTouchDistance) return;  // near, not touching yet
  Pair p;
  p.a = a;
  p.b = b;
  p.point = point;
  p.stamp = stamp_;
  p.trigger = a->isTrigger_ || b->isTrigger_;
  pairs_.emplace(key, p);
  ++a->pairCount_;
  ++b->pairCount_;
  enters_.push_back(MakeEvent(p, true, key, true));
}

void ContactTracker::EndScan() {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& p = it->second;
    if (p.stamp == stamp_) {
      ++it;
      continue;
    }
    if (p.entered) events_.push_back(MakeEvent(p, false, it->first, false));
    --p.a->pairCount_;
    --p.b->pairCount_;
    it = pairs_.erase(it);
  }
  // Exits first, then the new pairs.
  for (Event& e : enters_) events_.push_back(std::move(e));
  enters_.clear();
}

void ContactTracker::ColliderLeft(Collider* c) {
  if (c->pairCount_ == 0) return;
  const bool raise = !Runtime::Get().IsTearingDown();
  for (auto it = pairs_.begin(); it != pairs_.end() && c->pairCount_ > 0;) {
    Pair& p = it->second;
    if (p.a != c && p.b != c) {
      ++it;
      continue;
    }
    // A pair whose enter was never raised ends silently.
    if (raise && p.entered) events_.push_back(MakeEvent(p, false, it->first, false));
    if (Rigidbody* r = (p.a == c ? p.b : p.a)->attached_) r->WakeUp();
    --p.a->pairCount_;
    --p.b->pairCount_;
    it = pairs_.erase(it);
  }
}

void ContactTracker::WakeTouching(const Collider* c) {
  if (c->pairCount_ == 0) return;
  for (auto& [key, p] : pairs_) {
    if (p.a != c && p.b != c) continue;
    if (Rigidbody* r = (p.a == c ? p.b : p.a)->attached_) r->WakeUp();
  }
}

ContactTracker::Event ContactTracker::MakeEvent(const Pair& p, bool enter, uint64_t key,
                                                bool preStep) const {
  Event e;
  e.enter = enter;
  e.trigger = p.trigger;
  e.key = key;
  e.a = p.a;
  e.b = p.b;
  e.bodyA = p.a->attached_;
  e.bodyB = p.b->attached_;
  e.point = p.point;
  if (Rigidbody* r = p.a->attached_) e.velocityA = preStep ? r->preStepVelocity_ : r->velocity();
  if (Rigidbody* r = p.b->attached_) e.velocityB = preStep ? r->preStepVelocity_ : r->velocity();
  return e;
}

void ContactTracker::Dispatch() {
  if (events_.empty()) return;
  if (Runtime::Get().IsTearingDown()) {
    events_.clear();
    return;
  }
  // Handlers may end pairs (their exits queue for the next dispatch) or run a step of their own.
  std::vector<Event> list;
  list.swap(events_);
  for (const Event& e : list) Raise(e);
}

void ContactTracker::Raise(const Event& e) {
  if (e.enter) {
    auto it = pairs_.find(e.key);
    if (it == pairs_.end()) return;  // ended before it could be raised
    it->second.entered = true;
  }
  Collider* a = e.a.get();
  Collider* b = e.b.get();
  if (!a || !b) return;  // one side was destroyed: nothing to name as the other collider
  GameObject* objA = a->gameObject();
  GameObject* objB = b->gameObject();
  Deliver(objA, e, true);
  if (Rigidbody* r = e.bodyA.get(); r && r->gameObject() != objA) Deliver(r->gameObject(), e, true);
  Deliver(objB, e, false);
  if (Rigidbody* r = e.bodyB.get(); r && r->gameObject() != objB)
    Deliver(r->gameObject(), e, false);
}

void ContactTracker::Deliver(GameObject* receiver, const Event& e, bool sideA) {
  if (!receiver->activeInHierarchy()) return;
  Collider* other = sideA ? e.b.get() : e.a.get();
  if (!other) return;
  Collision collision;
  collision.collider = other;
  collision.rigidbody = sideA ? e.bodyB.get() : e.bodyA.get();
  collision.gameObject = other->gameObject();
  collision.point = e.point;
  collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  // By index over the count at the start: handlers may add components; none is freed before
  // the end of the frame.
  const auto& components = receiver->components();
  const size_t n = components.size();
  for (size_t i = 0; i < n && i < components.size(); ++i) {
    if (!receiver->activeInHierarchy()) return;
    Component* c = components[i].get();
    if (e.trigger) {
      if (e.enter)
        c->OnTriggerEnter(other);
      else
        c->OnTriggerExit(other);
    } else {
      if (e.enter)
        c->OnCollisionEnter(collision);
      else
        c->OnCollisionExit(collision);
    }
  }
}

void ContactTracker::Clear() {
  for (auto& [key, p] : pairs_) {
    --p.a->pairCount_;
    --p.b->pairCount_;
  }
  pairs_.clear();
  events_.clear();
  enters_.clear();
}

}  // namespace engine
