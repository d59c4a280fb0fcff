#pragma once
// A uniform grid on the ground plane (x, z) for radius queries over a set of points, rebuilt from
// scratch in O(points + cells) by a counting sort. The grid spans the points' own extent, so it
// needs no bounds; the cell count is capped near four per point (cells grow when points are
// sparse). Distances are full 3D; only binning ignores y. Rebuilding reuses its buffers, so a
// grid of steady size does not allocate.
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class NeighborGrid {
 public:
  // Bins `points` in square cells of about `cellSize` (best near the query radius). Non-finite
  // coordinates land in edge cells and never match a query.
  void Build(std::span<const Vector3> points, float cellSize);
  void Clear();

  // Calls visit(int index, const Vector3& point, float sqrDistance) for every point within
  // `radius` of `center` (inclusive); `index` is the point's index in the built span. Order: by
  // cell.
  template <class F>
  void ForEachInRadius(Vector3 center, float radius, F&& visit) const {
    const float r2 = radius * radius;
    ForEachCandidateRange(center, radius, [&](int begin, int end) {
      for (int i = begin; i < end; ++i) {
        const Vector3 d = sorted_[i] - center;
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        if (d2 <= r2) visit(order_[i], sorted_[i], d2);
      }
    });
  }
  // Calls ranges(int begin, int end) with the sorted slots of the cells that the square around
  // the circle touches, one run per row of cells: every point within `radius` of `center`, and
  // some beyond. (Clipping the runs to the circle row by row cost more than it saved.)
  template <class F>
  void ForEachCandidateRange(Vector3 center, float radius, F&& ranges) const {
    if (sorted_.empty() || !(radius >= 0.0f)) return;
    const int x0 = CellX(center.x - radius), x1 = CellX(center.x + radius);
    const int z0 = CellZ(center.z - radius), z1 = CellZ(center.z + radius);
    for (int z = z0; z <= z1; ++z) {
      const int row = z * columns_;  // a row's cells are contiguous in the sorted order
      const int begin = cellStart_[row + x0], end = cellStart_[row + x1 + 1];
      if (begin < end) ranges(begin, end);
    }
  }
  // The points in sorted (cell) order, and for each sorted slot the point's index in the built
  // span.
  const std::vector<Vector3>& sortedPoints() const { return sorted_; }
  const std::vector<int>& order() const { return order_; }
  // The indices of the points within `radius` of `center`, appended to `out` (cleared first).
  void QueryRadius(Vector3 center, float radius, std::vector<int>& out) const;

  int size() const { return static_cast<int>(sorted_.size()); }
  float cellSize() const { return cellSize_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  int CellX(float x) const { return Cell((x - minX_) * inverseCell_, columns_); }
  int CellZ(float z) const { return Cell((z - minZ_) * inverseCell_, rows_); }
  void Place(float minX, float minZ, double cell, int columns, int rows);
  [[nodiscard]] bool PlaceWindow(std::span<const Vector3> points, float minX, float minZ,
                                 double cell, double extentColumns, double extentRows,
                                 double maxCells);
  // About the median of the finite coordinates on `axis` (0: x, 2: z); `fallback` if none.
  static float Median(std::span<const Vector3> points, int axis, float fallback);
  static int Cell(float f, int count) {
    // Written so that NaN lands in cell 0 and infinities in the edge cells.
    if (!(f >= 0.0f)) return 0;
    if (!(f < static_cast<float>(count))) return count - 1;
    return static_cast<int>(f);
  }

  float minX_ = 0.0f, minZ_ = 0.0f;
  float cellSize_ = 1.0f, inverseCell_ = 1.0f;
  int columns_ = 1, rows_ = 1;
  std::vector<int> cellStart_;   // columns × rows + 1 offsets into sorted_
  std::vector<int> cellOf_;      // per input point
  std::vector<int> order_;       // sorted slot -> input index
  std::vector<Vector3> sorted_;  // the points in cell order
};

}  // namespace engine
