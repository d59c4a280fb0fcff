#include "engine/physics/Crowd.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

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
// The grid has at most this many cells a member (and a few more): members spread far apart get
// coarser cells rather than a grid that outgrows them.
constexpr size_t kCellsPerMember = 8;
constexpr size_t kSpareCells = 64;
// Coordinates beyond any level are clamped for the grid (such members share the edge cells).
constexpr float kFar = 1e6f;

size_t MostCells(size_t members) { return kCellsPerMember * members + kSpareCells; }

float Clamped(float v) { return std::clamp(v, -kFar, kFar); }  // NaN stays NaN: checked below

}  // namespace

void Crowd::Reserve(size_t bodies) {
  // A packed crowd has about three contacts a member, a pressed one some more; room for four.
  auto room = [](auto& list, size_t n) {
    if (list.capacity() < n) list.reserve(std::max(n, list.capacity() + list.capacity() / 2));
  };
  room(members_, bodies);
  room(cellOf_, bodies);
  room(slots_, bodies);
  room(motion_, bodies);
  room(contacts_, 4 * bodies);
  room(pushes_, 2 * bodies);
  room(start_, MostCells(bodies) + 1);
}

void Crowd::Solve(float dt) {
  contacts_.clear();
  pushes_.clear();
  touching_ = 0;
  if (members_.size() < 2 || !(dt > 0.0f)) return;
  Find(dt);
  if (contacts_.empty()) return;
  Iterate();
  WriteBack(dt);
}

int32_t Crowd::Sort(float cell) {
  const size_t n = members_.size();
  float minX = kFar, minZ = kFar, maxX = -kFar, maxZ = -kFar;
  for (const Member& m : members_) {
    const float x = Clamped(m.x), z = Clamped(m.z);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minZ = std::min(minZ, z);
    maxZ = std::max(maxZ, z);
  }
  if (!(maxX >= minX && maxZ >= minZ)) maxX = minX = maxZ = minZ = 0.0f;  // no place a number
  // Columns and rows of the members' box, with an empty column on either side and an empty row
  // below, so the cells around any member's are in the grid and in no other row.
  size_t cols = 0, rows = 0;
  for (;;) {
    cols = static_cast<size_t>((maxX - minX) / cell) + 1;
    rows = static_cast<size_t>((maxZ - minZ) / cell) + 1;
    if ((cols + 2) * (rows + 1) <= MostCells(n)) break;
    cell *= 1.5f;
  }
  const auto width = static_cast<int32_t>(cols + 2);
  const size_t cells = (cols + 2) * (rows + 1);
  const float inverse = 1.0f / cell;
  cellOf_.resize(n);
  start_.assign(cells + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    const Member& m = members_[i];
    const float fx = (Clamped(m.x) - minX) * inverse, fz = (Clamped(m.z) - minZ) * inverse;
    // A member whose place is not a number stays out of the grid.
    if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(cols) &&
          fz < static_cast<float>(rows))) {
      cellOf_[i] = -1;
      continue;
    }
    const int32_t c = static_cast<int32_t>(fz) * width + static_cast<int32_t>(fx) + 1;
    cellOf_[i] = c;
    ++start_[static_cast<size_t>(c) + 1];
  }
  for (size_t c = 1; c <= cells; ++c) start_[c] += start_[c - 1];
  const auto placed = static_cast<size_t>(start_[cells]);
  slots_.resize(placed);
  motion_.resize(placed);
  // start_[c] runs ahead as cell c fills, and ends where cell c + 1 begins; shifted back below.
  for (size_t i = 0; i < n; ++i) {
    if (cellOf_[i] < 0) continue;
    const Member& m = members_[i];
    const auto s = static_cast<size_t>(start_[static_cast<size_t>(cellOf_[i])]++);
    slots_[s] =
        Slot{m.x,    m.z, m.y, m.radius, m.halfHeight, m.reach, m.friction, static_cast<int32_t>(i),
             m.awake};
    motion_[s] = Motion{m.vx, m.vz, 0.0f, 0.0f, m.imx, m.imz};
  }
  for (size_t c = cells; c > 0; --c) start_[c] = start_[c - 1];
  start_[0] = 0;
  return width;
}

void Crowd::Find(float dt) {
  float cell = 0.0f;
  for (const Member& m : members_) cell = std::max(cell, 2.0f * m.radius + m.reach);
  if (!(cell > 0.0f)) return;
  const int32_t width = Sort(cell);
  // A slot meets the later slots of its cell and those of the four cells ahead of it (the next
  // one in its row and the three below), which lie in two runs of slots; the other four cells
  // around it meet it from theirs. So every pair is found once.
  const auto n = static_cast<int32_t>(slots_.size());
  const int32_t* start = start_.data();
  for (int32_t c = 0, s = 0; s < n; ++s) {
    while (start[c + 1] <= s) ++c;
    for (int32_t t = s + 1; t < start[c + 2]; ++t) Meet(s, t, dt);
    for (int32_t t = start[c + width - 1]; t < start[c + width + 2]; ++t) Meet(s, t, dt);
  }
}

void Crowd::Meet(int32_t s, int32_t t, float dt) {
  const Slot& a = slots_[static_cast<size_t>(s)];
  const Slot& o = slots_[static_cast<size_t>(t)];
  const float reach = std::min(a.reach, o.reach);
  const float sum = a.radius + o.radius;
  const float ox = o.x - a.x, oz = o.z - a.z;
  const float d2 = ox * ox + oz * oz;
  if (d2 >= (sum + reach) * (sum + reach)) return;
  if (!a.awake && !o.awake) return;
  if (std::abs(o.y - a.y) >= a.halfHeight + o.halfHeight) return;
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

void Crowd::Iterate() {
  Motion* m = motion_.data();
  // The pushes (which change no velocity), then the velocities, pass after pass.
  for (int pass = 0; pass < kIterations && !pushes_.empty(); ++pass) {
    for (Push& p : pushes_) {
      Motion& a = m[p.a];
      Motion& b = m[p.b];
      const float pn = (b.px - a.px) * p.nx + (b.pz - a.pz) * p.nz;
      const float total = std::max(0.0f, p.impulse + (p.target - pn) * p.normalMass);
      const float delta = total - p.impulse;
      p.impulse = total;
      a.px -= p.nx * delta * a.imx;
      a.pz -= p.nz * delta * a.imz;
      b.px += p.nx * delta * b.imx;
      b.pz += p.nz * delta * b.imz;
    }
  }
  for (int pass = 0; pass < kIterations; ++pass) {
    for (Contact& c : contacts_) {
      Motion& a = m[c.a];
      Motion& b = m[c.b];
      const float vn = (b.vx - a.vx) * c.nx + (b.vz - a.vz) * c.nz;
      const float total = std::max(0.0f, c.impulse + (c.target - vn) * c.normalMass);
      const float delta = total - c.impulse;
      c.impulse = total;
      a.vx -= c.nx * delta * a.imx;
      a.vz -= c.nz * delta * a.imz;
      b.vx += c.nx * delta * b.imx;
      b.vz += c.nz * delta * b.imz;
    }
    // Friction along the contact's tangent on the ground, up to the friction times the normal
    // impulse (Bullet's one friction direction per contact, after the normals of the pass).
    for (Contact& c : contacts_) {
      Motion& a = m[c.a];
      Motion& b = m[c.b];
      const float tx = -c.nz, tz = c.nx;
      const float vt = (b.vx - a.vx) * tx + (b.vz - a.vz) * tz;
      const float limit = c.friction * c.impulse;
      const float total = std::clamp(c.frictionImpulse - vt * c.tangentMass, -limit, limit);
      const float delta = total - c.frictionImpulse;
      c.frictionImpulse = total;
      a.vx -= tx * delta * a.imx;
      a.vz -= tz * delta * a.imz;
      b.vx += tx * delta * b.imx;
      b.vz += tz * delta * b.imz;
    }
  }
}

void Crowd::WriteBack(float dt) {
  for (size_t s = 0; s < slots_.size(); ++s) {
    const Member& member = members_[static_cast<size_t>(slots_[s].member)];
    const Motion& m = motion_[s];
    const bool sped = m.vx != member.vx || m.vz != member.vz;
    const bool pushed = m.px != 0.0f || m.pz != 0.0f;
    btRigidBody* body = member.body;
    if (sped) {
      btVector3 v = body->getLinearVelocity();
      v.setX(m.vx);
      v.setZ(m.vz);
      body->setLinearVelocity(v);
    }
    if (pushed) {
      btTransform pose = body->getWorldTransform();
      pose.getOrigin() += btVector3(m.px * dt, 0.0f, m.pz * dt);
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
    }
    if ((sped || pushed) && !member.awake) body->activate(true);
  }
}

}  // namespace engine
