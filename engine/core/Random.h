#pragma once
// The one engine-wide random generator. Int ranges exclude the upper bound; float ranges
// include both ends.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  static int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // [0, 1]
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  // Smooth 2D noise in [0, 1].
  static float PerlinNoise(float x, float y);
};

}  // namespace engine
