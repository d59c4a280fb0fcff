/*
 * Turns boxes on the ground into a grid of blocked and free cells and searches it with A*. Build
 * has to run first: until then the grid has no cells, every position counts as blocked and
 * FindPath returns nothing. The queries only read the grid, so a changed world needs another
 * Build. Heights play no part, and the path points lie at height zero.
 */
#include "app/autoplay/GridPathfinder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

using engine::Vector3;

namespace {
constexpr float kBlockedStepCost = 5.0f;
}  // namespace

// The cell size must be above zero, since it divides. Sizes round up, so a span of 10 with cells
// of 3 gives 4 cells and the last one reaches past the maximum.
void GridPathfinder::Build(float minX, float minZ, float maxX, float maxZ, float cell,
                           const std::vector<Box>& obstacles, float margin) {
  minX_ = minX;
  minZ_ = minZ;
  cell_ = cell;
  width_ = std::max(1, int(std::ceil((maxX - minX) / cell)));
  height_ = std::max(1, int(std::ceil((maxZ - minZ) / cell)));
  blocked_.assign(size_t(width_) * size_t(height_), 0);
  for (const Box& b : obstacles) {
    // The index range is clamped to the grid, so a box partly outside marks only the cells that
    // exist and one fully outside marks none.
    const int x0 = std::max(0, CellX(b.minX - margin)),
              x1 = std::min(width_ - 1, CellX(b.maxX + margin));
    const int z0 = std::max(0, CellZ(b.minZ - margin)),
              z1 = std::min(height_ - 1, CellZ(b.maxZ + margin));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const Vector3 c = Centre(x, z);
        if (c.x >= b.minX - margin && c.x <= b.maxX + margin && c.z >= b.minZ - margin &&
            c.z <= b.maxZ + margin)
          blocked_[size_t(z) * size_t(width_) + size_t(x)] = 1;
      }
  }
}

// Floor matters below the minimum: half a cell before the edge gives -1, which Inside rejects,
// where a plain cast would give cell 0.
int GridPathfinder::CellX(float x) const { return int(std::floor((x - minX_) / cell_)); }
int GridPathfinder::CellZ(float z) const { return int(std::floor((z - minZ_) / cell_)); }

Vector3 GridPathfinder::Centre(int cx, int cz) const {
  return Vector3(minX_ + (float(cx) + 0.5f) * cell_, 0.0f, minZ_ + (float(cz) + 0.5f) * cell_);
}

bool GridPathfinder::Free(Vector3 p) const { return !Blocked(CellX(p.x), CellZ(p.z)); }

// Samples the line at most half a cell apart, both ends included: a length of 3 with cells of 1
// gives 6 steps and 7 samples. Points off the grid count as blocked.
bool GridPathfinder::LineFree(Vector3 a, Vector3 b) const {
  const float length = engine::Math::Magnitude(Vector3(b.x - a.x, 0.0f, b.z - a.z));
  const int steps = std::max(1, int(std::ceil(length / (cell_ * 0.5f))));
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    if (!Free(a + (b - a) * t)) return false;
  }
  return true;
}

// The result is also empty when the start cell already meets the goal test, so an empty path alone
// does not tell "there" from "no way".
std::vector<Vector3> GridPathfinder::FindPath(Vector3 from, Vector3 to, float reach,
                                              int maxExpanded) const {
  std::vector<Vector3> path;
  const int sx = CellX(from.x), sz = CellZ(from.z);
  if (!Inside(sx, sz)) return path;
  const int gx = CellX(to.x), gz = CellZ(to.z);
  const size_t n = size_t(width_) * size_t(height_);
  std::vector<float> cost(n, std::numeric_limits<float>::max());
  std::vector<int32_t> parent(n, -1);
  using Entry = std::pair<float, int32_t>;  // estimated total, cell
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  auto index = [&](int x, int z) { return int32_t(z * width_ + x); };
  // The length of the shortest eight-way walk on an empty grid: 3 cells across and 1 along gives
  // 3.41 cells. Blocked steps only cost more, so it never exceeds the real cost to the target's
  // cell.
  auto estimate = [&](int x, int z) {
    const float dx = std::abs(float(x - gx)), dz = std::abs(float(z - gz));
    return (std::max(dx, dz) + 0.41421356f * std::min(dx, dz)) * cell_;
  };
  auto reached = [&](int x, int z) {
    if (reach <= 0.0f) return x == gx && z == gz;
    const Vector3 c = Centre(x, z);
    return engine::Math::Magnitude(Vector3(c.x - to.x, 0.0f, c.z - to.z)) <= reach;
  };
  const int32_t start = index(sx, sz);
  cost[size_t(start)] = 0.0f;
  open.push({estimate(sx, sz), start});
  int32_t goal = -1;
  int expanded = 0;
  while (!open.empty() && expanded < maxExpanded) {
    const auto [f, cur] = open.top();
    open.pop();
    const int cx = cur % width_, cz = cur / width_;
    // A cell is pushed again whenever a cheaper way to it is found, and the older entries stay
    // queued. Taking the estimate off the total gives back the cost at the time of the push; the
    // small tolerance absorbs float rounding.
    if (f - estimate(cx, cz) > cost[size_t(cur)] + 1e-3f) continue;  // a stale entry
    ++expanded;
    // Blocked cells can be visited while escaping, but the path may not end in one.
    if (reached(cx, cz) && !Blocked(cx, cz)) {
      goal = cur;
      break;
    }
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        const int nx = cx + dx, nz = cz + dz;
        if (!Inside(nx, nz)) continue;
        // From a blocked cell (the start pressed against a wall) the way out may cross
        // blocked cells too, at a high price, so the search leaves by the shortest way.
        const bool escaping = Blocked(cx, cz);
        if (Blocked(nx, nz) && !escaping) continue;
        // A diagonal step needs both cells beside it free, or the walker would clip the corner of
        // a house.
        if (!escaping && dx != 0 && dz != 0 && (Blocked(cx + dx, cz) || Blocked(cx, cz + dz)))
          continue;
        // With cells of 1, a straight step costs 1 into a free cell and 5 into a blocked one.
        const float step = (dx != 0 && dz != 0 ? 1.41421356f : 1.0f) * cell_ *
                           (Blocked(nx, nz) ? kBlockedStepCost : 1.0f);
        const int32_t next = index(nx, nz);
        const float c = cost[size_t(cur)] + step;
        if (c < cost[size_t(next)]) {
          cost[size_t(next)] = c;
          parent[size_t(next)] = cur;
          open.push({c + estimate(nx, nz), next});
        }
      }
  }
  if (goal < 0) return path;
  for (int32_t c = goal; c != start && c >= 0; c = parent[size_t(c)])
    path.push_back(Centre(c % width_, c / width_));
  std::reverse(path.begin(), path.end());
  return path;
}
