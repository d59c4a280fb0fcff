#include "engine/steering/NeighborGrid.h"

#include <algorithm>
#include <array>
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

  const double cell = (cellSize > 0.0f && std::isfinite(cellSize)) ? cellSize : 1.0;
  // Sparse points would leave most cells empty, and clearing them would cost more than the
  // points: at most about four cells per point.
  const double maxCells = 4.0 * n + 16.0;
  const double cols = std::floor(width / cell) + 1.0;
  const double rows = std::floor(depth / cell) + 1.0;
  if (cols * rows <= maxCells) {
    Place(minX, minZ, cell, static_cast<int>(cols), static_cast<int>(rows));
  } else if (!PlaceWindow(points, minX, minZ, cell, cols, rows, maxCells)) {
    // Spread out: grow the cells until the extent fits.
    double grown = cell;
    double c = cols, r = rows;
    while (c * r > maxCells) {
      grown *= 1.5;
      c = std::floor(width / grown) + 1.0;
      r = std::floor(depth / grown) + 1.0;
    }
    Place(minX, minZ, grown, static_cast<int>(c), static_cast<int>(r));
  }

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

void NeighborGrid::Place(float minX, float minZ, double cell, int columns, int rows) {
  minX_ = minX;
  minZ_ = minZ;
  columns_ = columns;
  rows_ = rows;
  cellSize_ = static_cast<float>(cell);
  inverseCell_ = static_cast<float>(1.0 / cell);
}

bool NeighborGrid::PlaceWindow(std::span<const Vector3> points, float minX, float minZ, double cell,
                               double extentColumns, double extentRows, double maxCells) {
  // A crowd with a few members far away: keep the cells and cover only a window of at most
  // maxCells around the crowd's median; the far ones land in the window's edge cells (binning
  // clamps), which keeps every query exact. Not worth it if the window leaves many out.
  const int n = static_cast<int>(points.size());
  const double side = std::floor(std::sqrt(maxCells));
  double cols = side, rows = side;
  if (extentColumns <= side) {
    cols = extentColumns;
    rows = std::floor(maxCells / cols);
  } else if (extentRows <= side) {
    rows = extentRows;
    cols = std::floor(maxCells / rows);
  }
  const float medianX = Median(points, 0, minX), medianZ = Median(points, 2, minZ);
  const auto origin = [cell](float median, float min, double count, double extentCount) {
    const double o = median - 0.5 * count * cell;
    return static_cast<float>(
        std::clamp(o, static_cast<double>(min), min + (extentCount - count) * cell));
  };
  const float x0 = origin(medianX, minX, cols, extentColumns);
  const float z0 = origin(medianZ, minZ, rows, extentRows);
  const float x1 = static_cast<float>(x0 + cols * cell), z1 = static_cast<float>(z0 + rows * cell);
  int outside = 0;
  for (const Vector3& p : points) outside += !(p.x >= x0 && p.x < x1 && p.z >= z0 && p.z < z1);
  if (outside > n / 8) return false;
  Place(x0, z0, cell, static_cast<int>(cols), static_cast<int>(rows));
  return true;
}

float NeighborGrid::Median(std::span<const Vector3> points, int axis, float fallback) {
  // Of an even sample of at most 64 points: it only places the window, and the whole median cost
  // as much as the queries it saved.
  std::array<float, 64> sample;
  const size_t stride = points.size() / sample.size() + 1;
  int count = 0;
  for (size_t i = 0; i < points.size(); i += stride)
    if (std::isfinite(points[i][axis])) sample[count++] = points[i][axis];
  if (count == 0) return fallback;
  std::nth_element(sample.begin(), sample.begin() + count / 2, sample.begin() + count);
  return sample[count / 2];
}

void NeighborGrid::QueryRadius(Vector3 center, float radius, std::vector<int>& out) const {
  out.clear();
  ForEachInRadius(center, radius, [&](int index, const Vector3&, float) { out.push_back(index); });
}

}  // namespace engine
