#pragma once
// Difficulty as the level window's buttons name it. Same values as DifficultyIndex.
#include <cstdint>

enum class LevelDifficulty : int32_t {
  Easy = 0,
  Normal = 1,
  Hard = 2,
};
