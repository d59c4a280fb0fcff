/*
 * Checks how Event keeps and calls its handlers, how a Connection ties a subscription to its own
 * lifetime, and the ranges and seeding of Random. Most event tests let handlers append to a shared
 * log and compare it whole, which checks order, number of calls and arguments at once. The later
 * ones change or destroy the event while Raise is still running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {
// The "o" tells the two methods apart: for id "a" and value 1, On logs "a1" and Other logs "ao1".
struct Listener {
  std::vector<std::string>* log;
  std::string id;
  void On(int v) { log->push_back(id + std::to_string(v)); }
  void Other(int v) { log->push_back(id + "o" + std::to_string(v)); }
};
}  // namespace

TEST(EventTest, RaisesInSubscriptionOrderAndRemovesFirstEqualPair) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<int> e;
  EXPECT_FALSE(e.HasListeners());
  e.Raise(0);  // no listener: nothing
  e.Subscribe(&a, &Listener::On);
  e.Subscribe(&b, &Listener::On);
  e.Subscribe(&a, &Listener::On);
  e.Subscribe(&a, &Listener::Other);
  e.Raise(1);
  // The repeated pair is kept as a second subscription, so "a1" appears twice.
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1", "ao1"}));
  log.clear();
  e.Unsubscribe(&a, &Listener::On);     // only the first of the two
  e.Unsubscribe(&b, &Listener::Other);  // no such pair: nothing
  e.Raise(2);
  // Had the last equal pair been removed instead, "a2" would come before "b2".
  EXPECT_EQ(log, (std::vector<std::string>{"b2", "a2", "ao2"}));
}

TEST(EventTest, HandlerMayUnsubscribeDuringRaise) {
  Event<> e;
  int calls = 0;
  int token = 0;
  // The handler captures `token` by reference because its value is known only once Subscribe has
  // returned.
  token = e.Subscribe([&] {
    ++calls;
    e.Unsubscribe(token);
  });
  e.Subscribe([&] { ++calls; });
  e.Raise();
  e.Raise();
  // Two calls in the first raise, then one from the handler that stayed.
  EXPECT_EQ(calls, 3);
}

TEST(EventTest, ConnectionEndsItsHandlerWhenDestroyedResetOrAssignedOverButNotWhenMoved) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<int> e;
  Connection kept;
  {
    Connection scoped = e.Connect(&a, &Listener::On);
    kept = e.Connect(&b, &Listener::On);
    Connection moved = std::move(kept);  // the subscription follows the move
    kept = std::move(moved);
    EXPECT_FALSE(moved.Connected());
    EXPECT_TRUE(scoped.Connected());
    // Moving `kept` away and back neither added nor dropped a subscription.
    EXPECT_EQ(e.ListenerCount(), 2);
    e.Raise(1);
  }
  e.Raise(2);                              // `scoped` is gone
  kept = e.Connect(&a, &Listener::Other);  // assigning over `kept` ends b's handler
  e.Raise(3);
  kept.Reset();
  kept.Reset();  // twice: nothing
  e.Raise(4);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2", "ao3"}));
  EXPECT_FALSE(e.HasListeners());
}

TEST(EventTest, ConnectionOutlivingItsEventHasNothingToEnd) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  auto e = std::make_unique<Event<int>>();
  Connection c = e->Connect(&a, &Listener::On);
  Connection free = e->Connect([&](int v) { log.push_back("f" + std::to_string(v)); });
  e->Raise(1);
  // From here both connections refer to a destroyed event, and ending them must not touch it.
  e.reset();
  EXPECT_FALSE(c.Connected());
  c.Reset();
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "f1"}));
}  // `free` ends after its event: nothing to do

TEST(EventTest, HandlerRemovedDuringARaiseIsNotCalledLaterInIt) {
  std::vector<std::string> log;
  auto b = std::make_unique<Listener>(Listener{&log, "b"});
  Event<int> e;
  // Declared ahead of the handlers, which capture them by reference and reset or assign them
  // during a raise.
  Connection self, first, second, late;
  self = e.Connect([&](int v) {
    log.push_back("self" + std::to_string(v));
    self.Reset();  // its own handler, while it runs
  });
  first = e.Connect([&](int v) {
    log.push_back("first" + std::to_string(v));
    second.Reset();  // the subscriber of the next handler leaves and is destroyed
    b.reset();
    if (!late.Connected())  // added during the raise: first called by the next one
      late = e.Connect([&](int w) { log.push_back("late" + std::to_string(w)); });
  });
  second = e.Connect(b.get(), &Listener::On);
  e.Raise(1);
  e.Raise(2);
  // No "b1": `second` was reset before its turn, and its listener no longer exists. The second
  // raise reaches only `first` and `late`, the two counted below.
  EXPECT_EQ(log, (std::vector<std::string>{"self1", "first1", "first2", "late2"}));
  EXPECT_EQ(e.ListenerCount(), 2);
}

TEST(EventTest, EventDestroyedByItsOwnHandlerCallsNoOneElse) {
  int after = 0;
  auto e = std::make_unique<Event<>>();
  Connection killer = e->Connect([&] { e.reset(); });
  Connection next = e->Connect([&] { ++after; });
  // The event is destroyed while this call is still on the stack, so Raise must stop without
  // reading its members again.
  e->Raise();
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(next.Connected());
}

TEST(RandomTest, IntRangeExcludesUpperFloatRangeIncludesBothNoiseInUnit) {
  Random::InitState(7);
  std::set<int> seen;
  // With 2000 draws from a fixed seed, each of the three values turns up and the run is
  // repeatable.
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // Equal bounds return the bound itself, even though the upper one is normally excluded.
  EXPECT_EQ(Random::Range(5, 5), 5);
  for (int i = 0; i < 2000; ++i) {
    float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  // Fractional steps from -10 sample negative coordinates and points between whole numbers.
  for (float x = -10; x < 10; x += 0.37f)
    for (float y = -10; y < 10; y += 0.41f) {
      float n = Random::PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
    }
  // Seeding again with the same number must restart the sequence, so the first draw repeats.
  Random::InitState(99);
  int a = Random::Range(0, 1000000);
  Random::InitState(99);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}
