/*
 * Computes eased progress with one formula per curve and keeps no state. One table translates
 * between curves and names in both directions, so a new curve needs a case in the switch, without
 * which it runs linearly, and a row in the table, without which its name is unknown.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // overshoot of the Back curves, about 10 %

// Four parabolas that touch 1 where they meet: at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1.
// The second then dips to 0.75 at t = 1.5/2.75, and the later dips are shallower.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

struct Named {
  Ease ease;
  const char* name;
};
constexpr Named kNames[] = {
    {Ease::Linear, "Linear"},       {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},     {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},   {Ease::InOutCubic, "InOutCubic"},
    {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"}, {Ease::OutElastic, "OutElastic"},
    {Ease::OutBounce, "OutBounce"},
};

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  // The ends are exact for every curve, so a finished tween sits exactly on its end value.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      // InBack mirrored, 1 - InBack(1 - t): at t = 0.5, u is -0.5 and the result about 1.09,
      // already past the end.
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      return t < 0.5f
                 ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                 : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) /
                       2.0f;
    }
    case Ease::OutElastic: {
      // One swing takes 0.3 of the progress. The curve first crosses 1 at t = 0.075, where the
      // sine is 0.
      constexpr float c = (2.0f * kPi) / 3.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
    }
    case Ease::OutBounce:
      return OutBounce(t);
  }
  // Reached by a number cast to Ease that names no curve.
  return t;
}

// The match is exact, upper and lower case included.
std::optional<Ease> Easing::FromName(const std::string& name) {
  for (const Named& n : kNames)
    if (name == n.name) return n.ease;
  return std::nullopt;
}

const char* Easing::Name(Ease ease) {
  for (const Named& n : kNames)
    if (n.ease == ease) return n.name;
  return "Unknown";
}

}  // namespace engine
