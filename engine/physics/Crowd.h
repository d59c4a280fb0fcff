#pragma once
// Internal: the contacts between crowd bodies (Rigidbody::SetCrowd), which Bullet never sees.
// Before each Bullet step the world adds every crowd member here; Solve finds the members that
// touch with a spatial hash of its own and solves their contacts as Bullet's solver solves a
// contact between two upright capsules on a floor: horizontal circles of the capsules' radii, no
// bounce, the contacts' friction, the approach of a pair a little apart limited to its gap, and an
// overlap pushed apart by a fifth a step (in velocity while shallow, by a move of the pose that
// leaves no velocity once deeper, as Bullet's split impulse does). It changes the members'
// velocities and poses in Bullet, and the step then moves them on.
//
// The members are sorted by their cells' buckets in the hash and solved in that order, so the
// same members give the same result; the cells are tiled over the buckets row by row, so members
// near each other lie near each other in the lists. Once its lists have room for the most members
// and contacts a level has had, a step allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

class btRigidBody;

namespace engine {

class Crowd {
 public:
  // Room for `bodies` members and their contacts.
  void Reserve(size_t bodies);
  // Starts a step's list of members.
  void Clear() { members_.clear(); }
  // A member: its Bullet body, the centre of its shape, its velocity on the ground plane, its
  // inverse mass along x and z (frozen axes give 0), the radius of its circle, the half height
  // its shape stands over that centre (members whose heights do not meet never touch), the
  // distance within which a contact is kept, its friction, and whether it is awake.
  void Add(btRigidBody* body, float x, float y, float z, float vx, float vz, float invMassX,
           float invMassZ, float radius, float halfHeight, float reach, float friction,
           bool awake) {
    members_.push_back(Member{body, x, y, z, vx, vz, invMassX, invMassZ, radius, halfHeight, reach,
                              friction, awake});
  }
  // Finds and solves the members' contacts for a step of `dt`.
  void Solve(float dt);
  // The members of the last step, and the pairs of them that touched (a contact point within
  // ContactTracker::kTouchDistance).
  [[nodiscard]] int MemberCount() const { return static_cast<int>(members_.size()); }
  [[nodiscard]] int TouchingCount() const { return touching_; }

 private:
  struct Member {
    btRigidBody* body;
    float x, y, z;
    float vx, vz;
    float imx, imz;
    float radius, halfHeight, reach, friction;
    bool awake;
  };
  // A member's cell and its bucket in the hash (-1: its place is not a number).
  struct Cell {
    int32_t cx, cz, bucket;
  };
  // A member in bucket order, as a contact's setup reads it.
  struct Slot {
    float x, z, y;
    float radius, halfHeight, reach, friction;
    int32_t cx, cz;
    int32_t member;
    bool awake;
  };
  // A member's velocity while the contacts are solved, and its inverse masses, in bucket order:
  // what a velocity row reads and writes, in one 16-byte piece.
  struct Motion {
    float vx, vz;
    float imx, imz;
  };
  // A member's push that separates deep overlaps, as a velocity over the step, in bucket order.
  struct Shift {
    float px, pz;
  };
  struct Contact {
    int32_t a, b;       // slots
    float nx, nz;       // from a to b
    float normalMass;   // 1 / the pair's inverse mass along the normal
    float tangentMass;  // and along the tangent
    float target;       // the normal velocity (b from a) the contact asks for
    float friction;     // the pair's combined friction
    float impulse, frictionImpulse;
  };
  // The push of a deep overlap.
  struct Push {
    int32_t a, b;
    float nx, nz, normalMass;
    float target;
    float impulse;
  };
  // Sorts the members into slots by bucket.
  void Sort(float cell);
  void Find(float dt);
  // Whether slot o is in a cell lo to hi of row cz and within reach of slot a, both not asleep
  // and their heights meeting.
  [[nodiscard]] static bool Near(const Slot& a, const Slot& o, int32_t lo, int32_t hi, int32_t cz);
  // The contact of slots s and t, which are Near.
  void Meet(int32_t s, int32_t t, float dt);
  // Reorders the rows so that each level holds rows of distinct members, rows that share a
  // member keeping their order: the same solve, but a row need not wait for the one before.
  template <typename Row>
  void Level(std::vector<Row>& rows, std::vector<Row>& spare);
  // Lays the contacts, in level order, out field by field, for rows four at a time.
  void Lay();
  // One pass of the normal rows, then of the friction rows, from `begin` to `end` (one level).
  void NormalRows(int32_t begin, int32_t end);
  void FrictionRows(int32_t begin, int32_t end);
  void Iterate();
  void WriteBack(float dt);

  std::vector<Member> members_;
  std::vector<Cell> cellOf_;    // each member's
  std::vector<int32_t> start_;  // per bucket, its first slot
  uint32_t mask_ = 0;           // buckets - 1
  uint32_t row_ = 1;            // buckets a row of cells
  std::vector<Slot> slots_;
  std::vector<Motion> motion_;
  std::vector<Shift> shift_;
  std::vector<int32_t> near_;  // Find's candidates for one slot
  std::vector<Contact> contacts_;
  std::vector<Push> pushes_;
  // Level's work lists: per slot, the first level free to it; per row, its level; per level, its
  // first row, and once the rows are placed its end; and the rows in level order, swapped in.
  std::vector<int32_t> free_, levelOf_, levelStart_;
  std::vector<Contact> contactSpare_;
  std::vector<Push> pushSpare_;
  std::vector<int32_t> contactLevelEnd_;  // the end of each level of contacts
  // The contacts field by field (Lay): their slots, then their floats.
  std::vector<int32_t> laneSlots_;
  std::vector<float> laneValues_;
  struct Lanes {
    int32_t *a, *b;
    float *nx, *nz, *normalMass, *tangentMass, *target, *friction, *impulse, *frictionImpulse;
  } lanes_{};
  int touching_ = 0;
};

}  // namespace engine
