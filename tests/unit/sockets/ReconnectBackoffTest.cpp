#include <gtest/gtest.h>

#include "engine/sockets/ReconnectBackoff.h"

using engine::ReconnectBackoff;
using std::chrono::milliseconds;

namespace {

TEST(ReconnectBackoffTest, DelaysDoubleWithJitterUpToTheMaximum) {
  struct Case {
    int32_t n;
    double randomisation;
    double rand;
    int64_t ms;
  };
  const std::vector<Case> cases = {
      {0, 0.5, 0.0, 1000},   // floor(0 * 10) even: minus a zero deviation
      {0, 0.5, 0.05, 975},   // deviation 25, floor(0.5) = 0 even: minus
      {0, 0.5, 0.15, 1075},  // deviation 75, floor(1.5) = 1 odd: plus
      {0, 0.5, 0.99, 1495},  // deviation 495, floor(9.9) = 9 odd: plus
      {1, 0.0, 0.7, 2000},    {2, 0.0, 0.7, 4000}, {3, 0.0, 0.7, 5000},  // capped
      {2, 0.5, 0.39, 4780},    // deviation 780, floor(3.9) odd: plus
      {1000, 0.5, 0.5, 5000},  // huge attempt counts stay at the cap
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReconnectBackoff::Delay(c.n, milliseconds(1000), milliseconds(5000), c.randomisation,
                                      c.rand)
                  .count(),
              c.ms)
        << "n=" << c.n << " rand=" << c.rand;
  }
}

TEST(ReconnectBackoffTest, CountsAttemptsUntilReset) {
  ReconnectBackoff b(milliseconds(1000), milliseconds(5000), 0.5);
  const std::vector<std::pair<int64_t, int64_t>> bounds = {
      {500, 1500}, {1000, 3000}, {2000, 5000}, {4000, 5000}, {5000, 5000}};
  for (const auto& [lo, hi] : bounds) {
    int64_t d = b.Next().count();
    EXPECT_GE(d, lo);
    EXPECT_LE(d, hi);
  }
  EXPECT_EQ(b.Attempts(), 5);
  b.Reset();
  EXPECT_EQ(b.Attempts(), 0);
  EXPECT_LE(b.Next().count(), 1500);
}

}  // namespace
