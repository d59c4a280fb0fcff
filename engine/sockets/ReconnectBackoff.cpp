/*
 * Produces reconnection delays that double per attempt, with a random spread and an upper limit.
 * Next supplies the attempt counter and a random draw, while Delay depends on its arguments alone,
 * so a given draw gives a repeatable result.
 */
#include "engine/sockets/ReconnectBackoff.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

ReconnectBackoff::ReconnectBackoff(std::chrono::milliseconds first, std::chrono::milliseconds max,
                                   double randomisation)
    : first(first), max(max), randomisation(randomisation), rng(std::random_device{}()) {
  assert(first.count() >= 0 && max >= first &&
         "ReconnectBackoff: need 0 <= first delay <= max delay");
  assert(randomisation >= 0.0 && randomisation <= 1.0 &&
         "ReconnectBackoff: randomisation outside [0, 1]");
}

std::chrono::milliseconds ReconnectBackoff::Next() {
  double rand = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
  return Delay(attempts++, first, max, randomisation, rand);
}

std::chrono::milliseconds ReconnectBackoff::Delay(int32_t n, std::chrono::milliseconds first,
                                                  std::chrono::milliseconds max,
                                                  double randomisation, double rand) {
  // 2^n overflows nothing in a double up to n = 1023; past 60 doublings any first delay is
  // far beyond any maximum, so clamp the exponent.
  double ms = static_cast<double>(first.count()) * std::pow(2.0, std::min(n, 60));
  if (randomisation > 0.0) {
    // One draw sets both size and direction: with 4000 ms, factor 0.5 and rand 0.25, the deviation
    // is 500, and floor(2.5) is even, so the delay becomes 3500 ms.
    double deviation = std::floor(rand * randomisation * ms);
    ms = (static_cast<int64_t>(std::floor(rand * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
  }
  // Capping after the spread keeps even an upward deviation within max.
  ms = std::min(ms, static_cast<double>(max.count()));
  return std::chrono::milliseconds(static_cast<int64_t>(ms));
}

}  // namespace engine
