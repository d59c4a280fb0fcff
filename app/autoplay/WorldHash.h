#pragma once
// A fingerprint of the running world for determinism checks: every active body's name, position
// and velocity (exact bits), the number of active objects of each actor tag, and the run's scores.
// Two runs with the same seed and the same input give the same value.
#include <cstdint>
#include <string>

class WorldHash {
 public:
  [[nodiscard]] static uint64_t Compute();
  [[nodiscard]] static std::string Hex(uint64_t hash);
};
