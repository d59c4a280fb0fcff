#pragma once
// Reconnection delays as the usual Socket.IO client computes them: exponential from a first
// delay, randomised by a factor, capped at a maximum.
#include <chrono>
#include <cstdint>
#include <random>

namespace engine {

class ReconnectBackoff {
 public:
  // `randomisation` in [0, 1]: 0.5 spreads each delay over +-50 %.
  ReconnectBackoff(std::chrono::milliseconds first, std::chrono::milliseconds max,
                   double randomisation);

  // The delay before the next attempt; counts the attempt.
  std::chrono::milliseconds Next();
  // Attempts counted since construction or the last Reset.
  int32_t Attempts() const { return attempts; }
  void Reset() { attempts = 0; }

  // Delay of attempt `n` (from 0) for a uniform draw `rand` in [0, 1).
  static std::chrono::milliseconds Delay(int32_t n, std::chrono::milliseconds first,
                                         std::chrono::milliseconds max, double randomisation,
                                         double rand);

 private:
  std::chrono::milliseconds first;
  std::chrono::milliseconds max;
  double randomisation;
  int32_t attempts = 0;
  std::mt19937_64 rng;  // own generator: runs on the I/O thread, apart from the game's seed
};

}  // namespace engine
