#pragma once
// Paths on the ground for the autoplay bot: the level's solid static boxes (houses, walls,
// barriers, scenery) drawn into a grid of square cells, and A* over its free cells (eight
// neighbours, no cutting of blocked corners).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class GridPathfinder {
 public:
  struct Box {
    float minX, minZ, maxX, maxZ;
  };

  // A grid over [minX, maxX] x [minZ, maxZ] with cells of `cell` units; every cell whose centre
  // lies within `margin` of a box is blocked.
  void Build(float minX, float minZ, float maxX, float maxZ, float cell,
             const std::vector<Box>& obstacles, float margin);

  // Cell centres from near `from` to the first free cell within `reach` of `to` (the cell of
  // `to` itself when reach is 0), `from`'s own cell left out; empty when no path exists or
  // `from` is off the grid. A `from` in a blocked cell first leaves the blocked cells by the
  // shortest way. `maxExpanded` bounds the search.
  [[nodiscard]] std::vector<engine::Vector3> FindPath(engine::Vector3 from, engine::Vector3 to,
                                                      float reach, int maxExpanded = 15000) const;
  // The straight line between the two points crosses no blocked cell.
  [[nodiscard]] bool LineFree(engine::Vector3 a, engine::Vector3 b) const;
  [[nodiscard]] bool Free(engine::Vector3 p) const;
  [[nodiscard]] bool Built() const { return width_ > 0; }

 private:
  [[nodiscard]] int CellX(float x) const;
  [[nodiscard]] int CellZ(float z) const;
  [[nodiscard]] bool Inside(int cx, int cz) const {
    return cx >= 0 && cz >= 0 && cx < width_ && cz < height_;
  }
  [[nodiscard]] bool Blocked(int cx, int cz) const {
    return !Inside(cx, cz) || blocked_[size_t(cz) * size_t(width_) + size_t(cx)] != 0;
  }
  [[nodiscard]] engine::Vector3 Centre(int cx, int cz) const;

  float minX_ = 0.0f, minZ_ = 0.0f, cell_ = 1.0f;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> blocked_;
};
