#pragma once
// Internal: the set of touching collider pairs and the contact events it raises. After each step
// the world reports every touching pair (Touch) between BeginScan and EndScan; pairs that are
// new raise an enter, pairs that were not reported again raise an exit. A collider that leaves
// the world ends its pairs at once (ColliderLeft); those exits wait for the next Dispatch, so
// events are only ever raised at one point, after a step, from a list collected beforehand.
//
// Pairs live in one dense array with an open-addressing index by key, and the event lists are
// reused: once the pair count has peaked, a step allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;

class ContactTracker {
 public:
  // A pair starts touching when its closest points come this near (negative: penetrating); it
  // keeps touching while the narrow phase still keeps contact points for it.
  static constexpr float kTouchDistance = 0.001f;

  void BeginScan();
  void Touch(Collider* a, Collider* b, float distance, Vector3 point);
  // The same, with the colliders' InstanceIds given (read only when the pair is new).
  void Touch(Collider* a, int idA, Collider* b, int idB, float distance, Vector3 point);
  void EndScan();
  // Ends c's pairs and wakes the bodies it touched, which may now fall or move.
  void ColliderLeft(Collider* c);
  // Wakes the bodies touching c (a static collider that moved).
  void WakeTouching(const Collider* c);
  // Raises the events collected so far; events raised by the handlers wait for the next call.
  void Dispatch();
  void Clear();
  // Room for `pairs` touching pairs and as many events, so a level that has made its bodies
  // allocates nothing when its contacts peak.
  void Reserve(size_t pairs);
  int PairCount() const { return static_cast<int>(pairs_.size()); }

 private:
  struct Pair {
    uint64_t key = 0;
    Collider* a = nullptr;  // the collider with the smaller id
    Collider* b = nullptr;
    Vector3 point{0.0f};
    long stamp = 0;
    bool trigger = false;
    bool entered = false;  // its enter has been raised
  };
  struct Event {
    bool enter = false;
    bool trigger = false;
    uint64_t key = 0;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Vector3 point{0.0f};
    Vector3 velocityA{0.0f}, velocityB{0.0f};
  };
  static uint64_t Key(int idA, int idB);
  Event MakeEvent(const Pair& p, bool enter, bool preStep) const;
  void Raise(const Event& e);
  static void Deliver(GameObject* receiver, const Event& e, bool sideA);

  // The index: table_ holds positions in pairs_ (-1: empty), linear probing.
  size_t Home(uint64_t key) const;
  int Find(uint64_t key) const;  // position in pairs_, or -1
  void Insert(const Pair& p);
  // Removes pairs_[i] (the last pair moves into its place) and counts it off its colliders.
  void Erase(int i);
  void Rehash(size_t capacity);

  std::vector<Pair> pairs_;
  std::vector<int32_t> table_;
  std::vector<Event> events_;  // waiting for Dispatch
  std::vector<Event> enters_;  // found by the current scan
  // Lists being raised, one per nested Dispatch, kept for their capacity.
  std::vector<std::vector<Event>> raising_;
  int raisingDepth_ = 0;
  long stamp_ = 0;
};

}  // namespace engine
