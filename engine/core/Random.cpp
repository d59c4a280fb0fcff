#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine {
namespace {

std::mt19937& Gen() {
  static std::mt19937 gen(12345u);
  return gen;
}

// Ken Perlin's permutation, repeated.
const int kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

int P(int i) { return kPerm[i & 255]; }
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// One of eight gradients, x + y, -x + y, x - y, -x - y, x, -x, y, -y, by the hash's low bits: read
// from a table rather than chosen by a switch, whose branch the hash makes unpredictable. A zero
// coefficient can only change the sign of a zero gradient, which the noise's +1 at the end
// removes: the same values to the bit.
float Grad(int hash, float x, float y) {
  static constexpr float kX[8] = {1, -1, 1, -1, 1, -1, 0, 0};
  static constexpr float kY[8] = {1, 1, -1, -1, 0, 0, 1, -1};
  const int h = hash & 7;
  return kX[h] * x + kY[h] * y;
}

}  // namespace

void Random::InitState(uint32_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Gen());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Draw on a grid that contains both ends.
  uint32_t r = Gen()();
  double t = static_cast<double>(r) / 4294967295.0;
  return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

float Random::value() { return Range(0.0f, 1.0f); }

Vector2 Random::insideUnitCircle() {
  while (true) {
    Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vector3 Random::insideUnitSphere() {
  while (true) {
    Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  while (true) {
    Vector3 v = insideUnitSphere();
    float m = glm::length(v);
    if (m > 1e-3f) return v / m;
  }
}

float Random::PerlinNoise(float x, float y) {
  int xi = static_cast<int>(std::floor(x));
  int yi = static_cast<int>(std::floor(y));
  float xf = x - std::floor(x);
  float yf = y - std::floor(y);
  float u = Fade(xf), v = Fade(yf);
  int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1);
  int ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
  float x1 = Grad(aa, xf, yf) + u * (Grad(ba, xf - 1, yf) - Grad(aa, xf, yf));
  float x2 = Grad(ab, xf, yf - 1) + u * (Grad(bb, xf - 1, yf - 1) - Grad(ab, xf, yf - 1));
  float n = x1 + v * (x2 - x1);  // about [-1, 1]
  return Math::Clamp01((n + 1.0f) * 0.5f);
}

}  // namespace engine
