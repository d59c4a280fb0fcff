#pragma once
// Highest difficulty whose once-time reward a level has paid out.
#include <cstdint>

enum class ClaimedStatusIndex : int32_t {
  UnClaimed = 0,
  EasyClaimed = 1,
  NormalClaimed = 2,
  HardClaimed = 3,
};
