#include "engine/physics/Crowd.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/core/Room.h"
#include "engine/physics/ContactTracker.h"

namespace engine {
namespace {

// Bullet's solver as the world runs it (btContactSolverInfo's defaults): ten passes over the
// contacts, a fifth of an overlap corrected each step, in velocity while it is shallower than
// 4 cm and by a push that leaves no velocity behind once deeper.
constexpr int kIterations = 10;
constexpr float kErp = 0.2f;
constexpr float kSplitDepth = 0.04f;
// Bullet's cap on a combined friction.
constexpr float kMaxFriction = 10.0f;
// Cells beyond any level are clamped (such members share the edge cells: slower, never wrong).
constexpr float kFarCell = 1e8f;

size_t BucketsFor(size_t members) {
  size_t n = 16;
  while (n < 2 * members) n *= 2;
  return n;
}

// The cell of a coordinate, rounded down; false for one that is not a number.
bool CellOf(float coordinate, float inverseCell, int32_t& cell) {
  const float c = coordinate * inverseCell;
  if (!(c == c)) return false;
  const float clamped = std::clamp(c, -kFarCell, kFarCell);
  const auto i = static_cast<int32_t>(clamped);  // towards zero: one down for negative ones
  cell = i - (clamped < static_cast<float>(i));
  return true;
}

// A cell's bucket: the cells tiled row by row, `row` buckets a row, so that the buckets and
// slots of cells side by side lie side by side in memory (cells a tile apart share one).
uint32_t Bucket(int32_t cx, int32_t cz, uint32_t row, uint32_t mask) {
  return (static_cast<uint32_t>(cz) * row + static_cast<uint32_t>(cx)) & mask;
}

// max(0, x) without a branch: whether a row's impulse ends at 0 follows no pattern a branch
// predictor could learn. maxss keeps std::max's answer for every x, a NaN and -0 giving 0.
float NotBelowZero(float x) {
#if defined(__SSE__)
  return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(x), _mm_setzero_ps()));
#else
  return std::max(0.0f, x);
#endif
}

// An impulse `delta` along (nx, nz) on the velocities or pushes (x, z) of a pair with motions
// ma and mb: taken from a, given to b, each by its inverse masses.
template <typename Motion>
void Apply(float& ax, float& az, float& bx, float& bz, const Motion& ma, const Motion& mb, float nx,
           float nz, float delta) {
  ax -= nx * delta * ma.imx;
  az -= nz * delta * ma.imz;
  bx += nx * delta * mb.imx;
  bz += nz * delta * mb.imz;
}

// b's velocity or push from a's along (x, z).
float Along(float ax, float az, float bx, float bz, float x, float z) {
  return (bx - ax) * x + (bz - az) * z;
}

// One pass of a normal row on those velocities or pushes: the impulse that brings b's from a's
// along the normal to `target`, never pulling them together.
template <typename Motion>
void SolveNormal(float& ax, float& az, float& bx, float& bz, const Motion& ma, const Motion& mb,
                 float nx, float nz, float normalMass, float target, float& impulse) {
  const float relative = Along(ax, az, bx, bz, nx, nz);
  const float total = NotBelowZero(impulse + (target - relative) * normalMass);
  const float delta = total - impulse;
  impulse = total;
  Apply(ax, az, bx, bz, ma, mb, nx, nz, delta);
}

}  // namespace

void Crowd::Reserve(size_t bodies) {
  // A packed crowd has about three contacts a member, a pressed one some more; room for four.
  // Its rows fall in a dozen levels or two.
  MakeRoom(members_, bodies);
  MakeRoom(cellOf_, bodies);
  MakeRoom(slots_, bodies);
  MakeRoom(motion_, bodies);
  MakeRoom(shift_, bodies);
  MakeRoom(contacts_, 4 * bodies);
  MakeRoom(pushes_, 2 * bodies);
  MakeRoom(free_, bodies);
  MakeRoom(near_, bodies);
  MakeRoom(levelOf_, 4 * bodies);
  MakeRoom(levelStart_, 64);
  MakeRoom(contactLevelEnd_, 64);
  MakeRoom(laneSlots_, 2 * (4 * bodies));
  MakeRoom(laneValues_, 8 * (4 * bodies));
  MakeRoom(contactSpare_, 4 * bodies);
  MakeRoom(pushSpare_, 2 * bodies);
  MakeRoom(start_, BucketsFor(bodies) + 1);
}

void Crowd::Solve(float dt) {
  contacts_.clear();
  pushes_.clear();
  touching_ = 0;
  if (members_.size() < 2 || !(dt > 0.0f)) return;
  Find(dt);
  if (contacts_.empty()) return;
  Level(contacts_, contactSpare_);
  MakeRoom(contactLevelEnd_, levelStart_.size());
  contactLevelEnd_.assign(levelStart_.begin(), levelStart_.end() - 1);
  Level(pushes_, pushSpare_);
  Lay();
  Iterate();
  WriteBack(dt);
}

void Crowd::Sort(float cell) {
  const size_t n = members_.size();
  const float inverse = 1.0f / cell;
  const size_t buckets = BucketsFor(n);
  mask_ = static_cast<uint32_t>(buckets - 1);
  row_ = 1;  // about the square root of the buckets, a power of two
  while (row_ * row_ * 2 <= buckets) row_ *= 2;
  cellOf_.resize(n);
  start_.assign(buckets + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    const Member& m = members_[i];
    int32_t cx = 0, cz = 0;
    // A member whose place is not a number stays out.
    if (!CellOf(m.x, inverse, cx) || !CellOf(m.z, inverse, cz)) {
      cellOf_[i] = Cell{0, 0, -1};
      continue;
    }
    const auto b = static_cast<int32_t>(Bucket(cx, cz, row_, mask_));
    cellOf_[i] = Cell{cx, cz, b};
    ++start_[static_cast<size_t>(b) + 1];
  }
  for (size_t b = 1; b <= buckets; ++b) start_[b] += start_[b - 1];
  const auto placed = static_cast<size_t>(start_[buckets]);
  slots_.resize(placed);
  motion_.resize(placed);
  shift_.assign(placed, Shift{0.0f, 0.0f});
  // start_[b] runs ahead as bucket b fills, and ends where bucket b + 1 begins; shifted back
  // below.
  for (size_t i = 0; i < n; ++i) {
    const Cell& c = cellOf_[i];
    if (c.bucket < 0) continue;
    const Member& m = members_[i];
    const auto s = static_cast<size_t>(start_[static_cast<size_t>(c.bucket)]++);
    slots_[s] = Slot{m.x,     m.z,        m.y,  m.radius, m.halfHeight,
                     m.reach, m.friction, c.cx, c.cz,     static_cast<int32_t>(i),
                     m.awake};
    motion_[s] = Motion{m.vx, m.vz, m.imx, m.imz};
  }
  for (size_t b = buckets; b > 0; --b) start_[b] = start_[b - 1];
  start_[0] = 0;
}

void Crowd::Find(float dt) {
  float cell = 0.0f;
  for (const Member& m : members_) cell = std::max(cell, 2.0f * m.radius + m.reach);
  if (!(cell > 0.0f)) return;
  Sort(cell);
  // A slot meets the later slots of its cell and those of the four cells ahead of it (the next
  // one in its row and the three in the next row); the other four cells around it meet it from
  // theirs, so every pair is found once. A bucket that several cells share holds the others'
  // members too: they are told apart by their cell. Cells side by side in a row have buckets
  // side by side, so unless the buckets wrap around, a slot reads two runs of slots: its own
  // cell's and the next one's, and the three cells' of the next row.
  const auto n = static_cast<int32_t>(slots_.size());
  const auto last = static_cast<int32_t>(mask_);
  const int32_t* start = start_.data();
  const Slot* slots = slots_.data();
  // A slot's candidates are listed without a branch on whether each is one (which follows no
  // pattern), then met in the order they were found.
  near_.resize(slots_.size());
  int32_t* near = near_.data();
  for (int32_t s = 0, b = 0; s < n; ++s) {
    while (start[b + 1] <= s) ++b;
    const Slot& a = slots[s];
    int32_t found = 0;
    // The slots of cells lo to hi of row cz, in buckets first to end - 1.
    auto scan = [&](int32_t from, int32_t first, int32_t end, int32_t lo, int32_t hi, int32_t cz) {
      for (int32_t t = std::max(from, start[first]); t < start[end]; ++t) {
        near[found] = t;
        found += Near(a, slots[t], lo, hi, cz);
      }
    };
    if (b < last) {
      scan(s + 1, b, b + 2, a.cx, a.cx + 1, a.cz);
    } else {
      scan(s + 1, b, b + 1, a.cx, a.cx, a.cz);
      const auto next = static_cast<int32_t>(Bucket(a.cx + 1, a.cz, row_, mask_));
      scan(0, next, next + 1, a.cx + 1, a.cx + 1, a.cz);
    }
    const auto above = static_cast<int32_t>(Bucket(a.cx, a.cz + 1, row_, mask_));
    if (above > 0 && above < last) {
      scan(0, above - 1, above + 2, a.cx - 1, a.cx + 1, a.cz + 1);
    } else {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const auto other = static_cast<int32_t>(Bucket(a.cx + dx, a.cz + 1, row_, mask_));
        scan(0, other, other + 1, a.cx + dx, a.cx + dx, a.cz + 1);
      }
    }
    for (int32_t i = 0; i < found; ++i) Meet(s, near[i], dt);
  }
}

bool Crowd::Near(const Slot& a, const Slot& o, int32_t lo, int32_t hi, int32_t cz) {
  const float reach = std::min(a.reach, o.reach);
  const float sum = a.radius + o.radius;
  const float ox = o.x - a.x, oz = o.z - a.z;
  const float d2 = ox * ox + oz * oz;
  // Bitwise ands: every test is made, none branches.
  return (o.cx >= lo) & (o.cx <= hi) & (o.cz == cz) & !(d2 >= (sum + reach) * (sum + reach)) &
         (a.awake | o.awake) & !(std::abs(o.y - a.y) >= a.halfHeight + o.halfHeight);
}

void Crowd::Meet(int32_t s, int32_t t, float dt) {
  const Slot& a = slots_[static_cast<size_t>(s)];
  const Slot& o = slots_[static_cast<size_t>(t)];
  const float sum = a.radius + o.radius;
  const float ox = o.x - a.x, oz = o.z - a.z;
  const float d2 = ox * ox + oz * oz;
  const Motion& ma = motion_[static_cast<size_t>(s)];
  const Motion& mo = motion_[static_cast<size_t>(t)];
  const float d = std::sqrt(d2);
  float nx = 1.0f, nz = 0.0f;  // one on the other: apart along x
  if (d > 1e-6f) {
    nx = ox / d;
    nz = oz / d;
  }
  const float imx = ma.imx + mo.imx, imz = ma.imz + mo.imz;
  const float normalInverse = nx * nx * imx + nz * nz * imz;
  if (!(normalInverse > 0.0f)) return;  // neither can move along it
  const float tangentInverse = nz * nz * imx + nx * nx * imz;
  const float normalMass = 1.0f / normalInverse;
  // Bullet's contact distance: positive apart, negative overlapping.
  const float distance = d - sum;
  float target = 0.0f;
  if (distance > 0.0f) {
    target = -distance / dt;  // may close the gap, no more
  } else if (distance > -kSplitDepth) {
    target = kErp * -distance / dt;
  } else {
    pushes_.push_back(Push{s, t, nx, nz, normalMass, kErp * -distance / dt, 0.0f});
  }
  contacts_.push_back(Contact{
      s, t, nx, nz, normalMass, tangentInverse > 0.0f ? 1.0f / tangentInverse : 0.0f, target,
      std::clamp(a.friction * o.friction, -kMaxFriction, kMaxFriction), 0.0f, 0.0f});
  if (distance <= ContactTracker::kTouchDistance) ++touching_;
}

template <typename Row>
void Crowd::Level(std::vector<Row>& rows, std::vector<Row>& spare) {
  // Rows of distinct members commute, so any order that keeps each member's rows in their order
  // gives the same velocities to the bit. Each row goes to the first level after its members'
  // last ones.
  levelStart_.assign(2, static_cast<int32_t>(rows.size()));
  if (rows.size() < 2) return;
  free_.assign(slots_.size(), 0);
  levelOf_.resize(rows.size());
  int32_t levels = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto a = static_cast<size_t>(rows[r].a), b = static_cast<size_t>(rows[r].b);
    const int32_t level = std::max(free_[a], free_[b]);
    free_[a] = free_[b] = level + 1;
    levelOf_[r] = level;
    levels = std::max(levels, level + 1);
  }
  MakeRoom(levelStart_, static_cast<size_t>(levels) + 1);
  levelStart_.assign(static_cast<size_t>(levels) + 1, 0);
  for (const int32_t level : levelOf_) ++levelStart_[static_cast<size_t>(level) + 1];
  for (size_t l = 1; l < levelStart_.size(); ++l) levelStart_[l] += levelStart_[l - 1];
  spare.resize(rows.size());
  for (size_t r = 0; r < rows.size(); ++r)
    spare[static_cast<size_t>(levelStart_[static_cast<size_t>(levelOf_[r])]++)] = rows[r];
  rows.swap(spare);
}

void Crowd::Lay() {
  const size_t n = contacts_.size();
  laneSlots_.resize(2 * n);
  laneValues_.resize(8 * n);
  int32_t* slots = laneSlots_.data();
  float* values = laneValues_.data();
  lanes_ = Lanes{slots,          slots + n,      values,         values + n,     values + 2 * n,
                 values + 3 * n, values + 4 * n, values + 5 * n, values + 6 * n, values + 7 * n};
  for (size_t i = 0; i < n; ++i) {
    const Contact& c = contacts_[i];
    lanes_.a[i] = c.a;
    lanes_.b[i] = c.b;
    lanes_.nx[i] = c.nx;
    lanes_.nz[i] = c.nz;
    lanes_.normalMass[i] = c.normalMass;
    lanes_.tangentMass[i] = c.tangentMass;
    lanes_.target[i] = c.target;
    lanes_.friction[i] = c.friction;
    lanes_.impulse[i] = c.impulse;
    lanes_.frictionImpulse[i] = c.frictionImpulse;
  }
}

#if defined(__SSE__)
namespace {

// Four motions, one a lane: vx, vz, imx and imz each across the four.
struct Four {
  __m128 vx, vz, imx, imz;
};

template <typename Motion>
[[gnu::always_inline]] inline Four Load(const Motion* m, const int32_t* slot) {
  Four f{_mm_loadu_ps(&m[slot[0]].vx), _mm_loadu_ps(&m[slot[1]].vx), _mm_loadu_ps(&m[slot[2]].vx),
         _mm_loadu_ps(&m[slot[3]].vx)};
  _MM_TRANSPOSE4_PS(f.vx, f.vz, f.imx, f.imz);
  return f;
}

template <typename Motion>
[[gnu::always_inline]] inline void Store(Motion* m, const int32_t* slot, __m128 vx, __m128 vz) {
  const __m128 low = _mm_unpacklo_ps(vx, vz), high = _mm_unpackhi_ps(vx, vz);
  _mm_storel_pi(reinterpret_cast<__m64*>(&m[slot[0]].vx), low);
  _mm_storeh_pi(reinterpret_cast<__m64*>(&m[slot[1]].vx), low);
  _mm_storel_pi(reinterpret_cast<__m64*>(&m[slot[2]].vx), high);
  _mm_storeh_pi(reinterpret_cast<__m64*>(&m[slot[3]].vx), high);
}

// Along's four lanes.
[[gnu::always_inline]] inline __m128 Along4(const Four& a, const Four& b, __m128 x, __m128 z) {
  return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(b.vx, a.vx), x), _mm_mul_ps(_mm_sub_ps(b.vz, a.vz), z));
}

// Apply's four lanes, each lane's product in Apply's order, stored back to the members in slots
// sa and sb.
template <typename Motion>
[[gnu::always_inline]] inline void Apply4(Motion* m, const int32_t* sa, const int32_t* sb, Four& a,
                                          Four& b, __m128 nx, __m128 nz, __m128 delta) {
  const __m128 dx = _mm_mul_ps(nx, delta), dz = _mm_mul_ps(nz, delta);
  a.vx = _mm_sub_ps(a.vx, _mm_mul_ps(dx, a.imx));
  a.vz = _mm_sub_ps(a.vz, _mm_mul_ps(dz, a.imz));
  b.vx = _mm_add_ps(b.vx, _mm_mul_ps(dx, b.imx));
  b.vz = _mm_add_ps(b.vz, _mm_mul_ps(dz, b.imz));
  Store(m, sa, a.vx, a.vz);
  Store(m, sb, b.vx, b.vz);
}

}  // namespace
#endif

// A level's rows have distinct members, so four of them at once are the four one after the
// other: the same operations lane by lane, to the bit.
void Crowd::NormalRows(int32_t begin, int32_t end) {
  Motion* m = motion_.data();
  const Lanes l = lanes_;  // a copy: the stores below may alias any member
  int32_t i = begin;
#if defined(__SSE__)
  for (; i + 4 <= end; i += 4) {
    Four a = Load(m, l.a + i), b = Load(m, l.b + i);
    const __m128 nx = _mm_loadu_ps(l.nx + i), nz = _mm_loadu_ps(l.nz + i);
    const __m128 impulse = _mm_loadu_ps(l.impulse + i);
    const __m128 relative = Along4(a, b, nx, nz);
    const __m128 raw =
        _mm_add_ps(impulse, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(l.target + i), relative),
                                       _mm_loadu_ps(l.normalMass + i)));
    const __m128 total = _mm_max_ps(raw, _mm_setzero_ps());  // NotBelowZero's maxss
    _mm_storeu_ps(l.impulse + i, total);
    Apply4(m, l.a + i, l.b + i, a, b, nx, nz, _mm_sub_ps(total, impulse));
  }
#endif
  for (; i < end; ++i) {
    Motion& a = m[l.a[i]];
    Motion& b = m[l.b[i]];
    SolveNormal(a.vx, a.vz, b.vx, b.vz, a, b, l.nx[i], l.nz[i], l.normalMass[i], l.target[i],
                l.impulse[i]);
  }
}

// Friction along the contact's tangent on the ground, up to the friction times the normal
// impulse (Bullet's one friction direction per contact, after the normals of the pass).
void Crowd::FrictionRows(int32_t begin, int32_t end) {
  Motion* m = motion_.data();
  const Lanes l = lanes_;  // a copy: the stores below may alias any member
  int32_t i = begin;
#if defined(__SSE__)
  const __m128 sign = _mm_set1_ps(-0.0f);
  for (; i + 4 <= end; i += 4) {
    Four a = Load(m, l.a + i), b = Load(m, l.b + i);
    const __m128 tx = _mm_xor_ps(_mm_loadu_ps(l.nz + i), sign), tz = _mm_loadu_ps(l.nx + i);
    const __m128 vt = Along4(a, b, tx, tz);
    const __m128 limit = _mm_mul_ps(_mm_loadu_ps(l.friction + i), _mm_loadu_ps(l.impulse + i));
    const __m128 low = _mm_xor_ps(limit, sign);
    const __m128 before = _mm_loadu_ps(l.frictionImpulse + i);
    const __m128 raw = _mm_sub_ps(before, _mm_mul_ps(vt, _mm_loadu_ps(l.tangentMass + i)));
    // std::clamp(raw, low, limit) as it is written, min(max(raw, low), limit), with each
    // operand where std::max and std::min compare it.
    const __m128 total = _mm_min_ps(limit, _mm_max_ps(low, raw));
    _mm_storeu_ps(l.frictionImpulse + i, total);
    Apply4(m, l.a + i, l.b + i, a, b, tx, tz, _mm_sub_ps(total, before));
  }
#endif
  for (; i < end; ++i) {
    Motion& a = m[l.a[i]];
    Motion& b = m[l.b[i]];
    const float tx = -l.nz[i], tz = l.nx[i];
    const float vt = Along(a.vx, a.vz, b.vx, b.vz, tx, tz);
    const float limit = l.friction[i] * l.impulse[i];
    const float total = std::clamp(l.frictionImpulse[i] - vt * l.tangentMass[i], -limit, limit);
    const float delta = total - l.frictionImpulse[i];
    l.frictionImpulse[i] = total;
    Apply(a.vx, a.vz, b.vx, b.vz, a, b, tx, tz, delta);
  }
}

void Crowd::Iterate() {
  Motion* m = motion_.data();
  Shift* shift = shift_.data();
  // The pushes (which change no velocity), then the velocities, pass after pass.
  for (int pass = 0; pass < kIterations && !pushes_.empty(); ++pass)
    for (Push& p : pushes_) {
      Shift& a = shift[p.a];
      Shift& b = shift[p.b];
      SolveNormal(a.px, a.pz, b.px, b.pz, m[p.a], m[p.b], p.nx, p.nz, p.normalMass, p.target,
                  p.impulse);
    }
  for (int pass = 0; pass < kIterations; ++pass) {
    int32_t begin = 0;
    for (const int32_t end : contactLevelEnd_) {
      NormalRows(begin, end);
      begin = end;
    }
    begin = 0;
    for (const int32_t end : contactLevelEnd_) {
      FrictionRows(begin, end);
      begin = end;
    }
  }
}

void Crowd::WriteBack(float dt) {
  for (size_t s = 0; s < slots_.size(); ++s) {
    const Member& member = members_[static_cast<size_t>(slots_[s].member)];
    const Motion& m = motion_[s];
    const Shift& p = shift_[s];
    const bool sped = m.vx != member.vx || m.vz != member.vz;
    const bool pushed = p.px != 0.0f || p.pz != 0.0f;
    btRigidBody* body = member.body;
    if (sped) {
      btVector3 v = body->getLinearVelocity();
      v.setX(m.vx);
      v.setZ(m.vz);
      body->setLinearVelocity(v);
    }
    if (pushed) {
      btTransform pose = body->getWorldTransform();
      pose.getOrigin() += btVector3(p.px * dt, 0.0f, p.pz * dt);
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
    }
    if ((sped || pushed) && !member.awake) body->activate(true);
  }
}

}  // namespace engine
