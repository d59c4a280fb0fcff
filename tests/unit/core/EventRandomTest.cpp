/*
 * Checks the order and removal rules of Event subscriptions, and the ranges and repeatability of
 * Random. In the first test the listeners append their id and the raised value to a shared log, so
 * comparing one vector shows who was called and in what order. The random test seeds the generator
 * first, so its draws do not depend on what ran before.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Event.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {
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
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1", "ao1"}));
  log.clear();
  e.Unsubscribe(&a, &Listener::On);     // only the first of the two
  e.Unsubscribe(&b, &Listener::Other);  // no such pair: nothing
  e.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b2", "a2", "ao2"}));
}

TEST(EventTest, HandlerMayUnsubscribeDuringRaise) {
  Event<> e;
  int calls = 0;
  int token = 0;
  // Captured by reference, because the token gets its value only after the handler is built.
  token = e.Subscribe([&] {
    ++calls;
    e.Unsubscribe(token);
  });
  e.Subscribe([&] { ++calls; });
  e.Raise();
  e.Raise();
  // Two calls in the first raise, where the removal must not skip the second handler, and one in
  // the second.
  EXPECT_EQ(calls, 3);
}

TEST(RandomTest, IntRangeExcludesUpperFloatRangeIncludesBothNoiseInUnit) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(Random::Range(5, 5), 5);
  for (int i = 0; i < 2000; ++i) {
    float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  for (float x = -10; x < 10; x += 0.37f)
    for (float y = -10; y < 10; y += 0.41f) {
      float n = Random::PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
    }
  Random::InitState(99);
  int a = Random::Range(0, 1000000);
  Random::InitState(99);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}
