#pragma once
// Difficulty of a level. Same values as LevelDifficulty; convert by value.
#include <cstdint>

enum class DifficultyIndex : int32_t {
  Easy = 0,
  Normal = 1,
  Hard = 2,
};
