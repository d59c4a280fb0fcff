#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

#include "engine/core/Room.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

uint64_t ContactTracker::Key(int idA, int idB) {
  uint32_t x = static_cast<uint32_t>(idA), y = static_cast<uint32_t>(idB);
  if (x > y) std::swap(x, y);
  return (static_cast<uint64_t>(x) << 32) | y;
}

size_t ContactTracker::Home(uint64_t key) const {
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (table_.size() - 1);
}

int ContactTracker::Find(uint64_t key) const {
  if (table_.empty()) return -1;
  const size_t mask = table_.size() - 1;
  for (size_t s = Home(key);; s = (s + 1) & mask) {
    const int32_t i = table_[s];
    if (i < 0) return -1;
    if (pairs_[static_cast<size_t>(i)].key == key) return i;
  }
}

void ContactTracker::Rehash(size_t capacity) {
  table_.assign(capacity, -1);
  const size_t mask = capacity - 1;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    size_t s = Home(pairs_[i].key);
    while (table_[s] >= 0) s = (s + 1) & mask;
    table_[s] = static_cast<int32_t>(i);
  }
}

void ContactTracker::Reserve(size_t pairs) {
  MakeRoom(pairs_, pairs);
  MakeRoom(enters_, pairs);
  MakeRoom(events_, pairs);
  // Dispatch swaps the waiting events with the list being raised (not while it raises it).
  if (raisingDepth_ == 0) {
    if (raising_.empty()) raising_.emplace_back();
    MakeRoom(raising_[0], pairs);
  }
  size_t table = std::max<size_t>(64, table_.size());
  while (pairs * 2 > table) table *= 2;
  if (table != table_.size()) Rehash(table);
}

void ContactTracker::Insert(const Pair& p) {
  // At most half full, so probes stay short.
  if ((pairs_.size() + 1) * 2 > table_.size()) Rehash(std::max<size_t>(64, table_.size() * 2));
  pairs_.push_back(p);
  const size_t mask = table_.size() - 1;
  size_t s = Home(p.key);
  while (table_[s] >= 0) s = (s + 1) & mask;
  table_[s] = static_cast<int32_t>(pairs_.size() - 1);
  ++p.a->pairCount_;
  ++p.b->pairCount_;
}

void ContactTracker::Erase(int i) {
  const size_t mask = table_.size() - 1;
  Pair& gone = pairs_[static_cast<size_t>(i)];
  --gone.a->pairCount_;
  --gone.b->pairCount_;
  // Empty its slot, shifting back the entries of the probe run that follows.
  size_t hole = Home(gone.key);
  while (table_[hole] != i) hole = (hole + 1) & mask;
  for (size_t s = (hole + 1) & mask; table_[s] >= 0; s = (s + 1) & mask) {
    const size_t home = Home(pairs_[static_cast<size_t>(table_[s])].key);
    // The entry may move into the hole unless its home lies cyclically in (hole, s].
    const bool stays = hole <= s ? (home > hole && home <= s) : (home > hole || home <= s);
    if (stays) continue;
    table_[hole] = table_[s];
    hole = s;
  }
  table_[hole] = -1;
  // Fill the gap in the dense array with the last pair.
  const int last = static_cast<int>(pairs_.size()) - 1;
  if (i != last) {
    size_t s = Home(pairs_[static_cast<size_t>(last)].key);
    while (table_[s] != last) s = (s + 1) & mask;
    table_[s] = i;
    pairs_[static_cast<size_t>(i)] = pairs_[static_cast<size_t>(last)];
  }
  pairs_.pop_back();
}

void ContactTracker::BeginScan() { ++stamp_; }

void ContactTracker::Touch(Collider* a, Collider* b, float distance, Vector3 point) {
  Touch(a, a->InstanceId(), b, b->InstanceId(), distance, point);
}

void ContactTracker::Touch(Collider* a, int idA, Collider* b, int idB, float distance,
                           Vector3 point) {
  if (a == b) return;
  if (idA > idB) {
    std::swap(a, b);
    std::swap(idA, idB);
  }
  const uint64_t key = Key(idA, idB);
  const int found = Find(key);
  if (found >= 0) {
    Pair& p = pairs_[static_cast<size_t>(found)];
    p.stamp = stamp_;
    p.point = point;
    return;
  }
  if (distance > kTouchDistance) return;  // near, not touching yet
  Pair p;
  p.key = key;
  p.a = a;
  p.b = b;
  p.point = point;
  p.stamp = stamp_;
  p.trigger = a->isTrigger_ || b->isTrigger_;
  Insert(p);
  enters_.push_back(MakeEvent(p, true, true));
}

void ContactTracker::EndScan() {
  for (size_t i = 0; i < pairs_.size();) {
    const Pair& p = pairs_[i];
    if (p.stamp == stamp_) {
      ++i;
      continue;
    }
    if (p.entered) events_.push_back(MakeEvent(p, false, false));
    Erase(static_cast<int>(i));  // the last pair moves to i: look at i again
  }
  // Exits first, then the new pairs.
  for (Event& e : enters_) events_.push_back(std::move(e));
  enters_.clear();
}

void ContactTracker::ColliderLeft(Collider* c) {
  if (c->pairCount_ == 0) return;
  const bool raise = !Runtime::Get().IsTearingDown();
  for (size_t i = 0; i < pairs_.size() && c->pairCount_ > 0;) {
    const Pair& p = pairs_[i];
    if (p.a != c && p.b != c) {
      ++i;
      continue;
    }
    // A pair whose enter was never raised ends silently.
    if (raise && p.entered) events_.push_back(MakeEvent(p, false, false));
    if (Rigidbody* r = (p.a == c ? p.b : p.a)->attached_) r->WakeUp();
    Erase(static_cast<int>(i));
  }
}

void ContactTracker::WakeTouching(const Collider* c) {
  if (c->pairCount_ == 0) return;
  for (const Pair& p : pairs_) {
    if (p.a != c && p.b != c) continue;
    if (Rigidbody* r = (p.a == c ? p.b : p.a)->attached_) r->WakeUp();
  }
}

ContactTracker::Event ContactTracker::MakeEvent(const Pair& p, bool enter, bool preStep) const {
  Event e;
  e.enter = enter;
  e.trigger = p.trigger;
  e.key = p.key;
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
  // Handlers may end pairs (their exits queue for the next dispatch) or run a step of their own,
  // which dispatches one level deeper. By index: a deeper level may grow raising_.
  const size_t depth = static_cast<size_t>(raisingDepth_++);
  if (raising_.size() <= depth) raising_.emplace_back();
  raising_[depth].swap(events_);
  for (size_t i = 0; i < raising_[depth].size(); ++i) Raise(raising_[depth][i]);
  raising_[depth].clear();
  --raisingDepth_;
}

void ContactTracker::Raise(const Event& e) {
  if (e.enter) {
    const int i = Find(e.key);
    if (i < 0) return;  // ended before it could be raised
    pairs_[static_cast<size_t>(i)].entered = true;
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
  for (Pair& p : pairs_) {
    --p.a->pairCount_;
    --p.b->pairCount_;
  }
  pairs_.clear();
  std::fill(table_.begin(), table_.end(), -1);
  events_.clear();
  enters_.clear();
}

}  // namespace engine
