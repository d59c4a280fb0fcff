#include "engine/steering/NeighborGrid.h"

#include <cmath>

namespace engine {

void NeighborGrid::Clear() {
  sorted_.clear();
  order_.clear();
  cellOf_.clear();
  cellStart_.assign(2, 0);
  columns_ = rows_ = 1;
}

void NeighborGrid::Build(std::span<const Vector3> points, float cellSize) {
  const int n = static_cast<int>(points.size());
  if (n == 0) {
    Clear();
    return;
  }
  float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
  for (const Vector3& p : points) {
    if (std::isfinite(p.x)) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
    }
    if (std::isfinite(p.z)) {
      minZ = std::min(minZ, p.z);
      maxZ = std::max(maxZ, p.z);
    }
  }
  if (minX > maxX) minX = maxX = 0.0f;
  if (minZ > maxZ) minZ = maxZ = 0.0f;
  const double width = static_cast<double>(maxX) - minX;
  const double depth = static_cast<double>(maxZ) - minZ;

  double cell = (cellSize > 0.0f && std::isfinite(cellSize)) ? cellSize : 1.0;
  // Sparse points would leave most cells empty, and clearing them would cost more than the
  // points: keep the count near four cells per point by growing the cells.
  const double maxCells = 4.0 * n + 16.0;
  double cols = std::floor(width / cell) + 1.0;
  double rows = std::floor(depth / cell) + 1.0;
  while (cols * rows > maxCells) {
    cell *= 1.5;
    cols = std::floor(width / cell) + 1.0;
    rows = std::floor(depth / cell) + 1.0;
  }
  columns_ = static_cast<int>(cols);
  rows_ = static_cast<int>(rows);
  minX_ = minX;
  minZ_ = minZ;
  cellSize_ = static_cast<float>(cell);
  inverseCell_ = static_cast<float>(1.0 / cell);

  const int cells = columns_ * rows_;
  // Room for the most cells this many points can have, so a grid whose points spread out
  // further than before finds its storage ready.
  if (cellStart_.capacity() < static_cast<size_t>(maxCells) + 1)
    cellStart_.reserve(static_cast<size_t>(maxCells) + 1);
  cellStart_.assign(cells + 1, 0);
  cellOf_.resize(n);
  for (int i = 0; i < n; ++i) {
    const int c = CellZ(points[i].z) * columns_ + CellX(points[i].x);
    cellOf_[i] = c;
    ++cellStart_[c + 1];
  }
  for (int c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  // Place each point at its cell's next free slot, using the starts as cursors (no extra array).
  sorted_.resize(n);
  order_.resize(n);
  for (int i = 0; i < n; ++i) {
    const int slot = cellStart_[cellOf_[i]]++;
    order_[slot] = i;
    sorted_[slot] = points[i];
  }
  // Every start moved to its cell's end, which is the next cell's start: shift back by one.
  for (int c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
  cellStart_[0] = 0;
}

void NeighborGrid::QueryRadius(Vector3 center, float radius, std::vector<int>& out) const {
  out.clear();
  ForEachInRadius(center, radius, [&](int index, const Vector3&, float) { out.push_back(index); });
}

}  // namespace engine
