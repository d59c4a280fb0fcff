#pragma once
// Result of a level for the level telemetry (sent as the lower-case member name).
#include <cstdint>

enum class PassLevelStatus : int32_t {
  Fail = 0,
  Pass = 1,
  FailAfterPassed = 2,
  Repass = 3,
};
