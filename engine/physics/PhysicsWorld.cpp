#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Room.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Bodies slower than this (units/s, radians/s) for two seconds fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr int kPairPool = 16384;
// A body this little above its floor's plane, and not rising, rests on it.
constexpr btScalar kFloorSlack = 1e-3f;

// The broadphase is a sweep and prune over a fixed box that holds every level with room to spare
// (the cities are centred on the origin and at most 320 units across; thrown bodies fly high): a
// crowd moves a little each step, and sorted axes follow that for the price of the few
// neighbours that cross. Bounds outside the box are clamped to its faces, which costs extra pairs
// there, not correctness. Its 16-bit steps (1.5 cm in height) also keep a crowd standing on the
// ground from reordering the height axis at every tremor of its contacts, as finer steps do.
const btVector3 kWorldMin(-500.0f, -250.0f, -500.0f), kWorldMax(500.0f, 750.0f, 500.0f);

bool PairWanted(const PhysicsActor& a, const PhysicsActor& b, const PhysicsWorld& world) {
  if (a.inert || b.inert) return false;
  if (!a.body && !b.body) return false;          // static against static never reports
  if (a.body && a.body == b.body) return false;  // a body's own colliders
  if (!world.LayersCollide(a.layer, b.layer)) return false;
  if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;  // kinematic vs fixed
  if (a.floorId && a.floorId == b.colliderId) return false;  // the world holds it above instead
  if (b.floorId && b.floorId == a.colliderId) return false;
  if (a.crowd && b.crowd) return false;  // the crowd keeps them apart itself
  return true;
}

// What the pair filter needs of an actor, also kept in its broadphase proxy's filter fields: the
// broadphase asks about every overlap that begins (in a crowd, many each step), and reading the
// proxies it hands over costs no trip to the bodies. The group holds the layer and the kinds, the
// mask a tag of the body (equal tags send the filter to the actors themselves). Bit 30 is in both
// fields of every object, so Bullet's own group-and-mask tests (the continuous collision sweeps)
// let every pair through as AllFilter did.
constexpr int kFilterAll = 1 << 30;
constexpr int kFilterInert = 1 << 5, kFilterBody = 1 << 6, kFilterTrigger = 1 << 7,
              kFilterDynamic = 1 << 8, kFilterHasFloor = 1 << 9, kFilterIsFloor = 1 << 10,
              kFilterCrowd = 1 << 11;
int FilterGroup(const PhysicsActor& a) {
  return kFilterAll | (a.layer & 31) | (a.inert ? kFilterInert : 0) | (a.body ? kFilterBody : 0) |
         (a.trigger ? kFilterTrigger : 0) | (a.dynamic ? kFilterDynamic : 0) |
         (a.floorId ? kFilterHasFloor : 0) | (a.floor ? kFilterIsFloor : 0) |
         (a.crowd ? kFilterCrowd : 0);
}
int FilterMask(const PhysicsActor& a) {
  return kFilterAll |
         static_cast<int>((reinterpret_cast<uintptr_t>(a.body) >> 4) & (kFilterAll - 1));
}

struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld* w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const int g0 = p0->m_collisionFilterGroup, g1 = p1->m_collisionFilterGroup;
    // Two crowd members, the most common overlap to begin in a walking horde.
    if (g0 & g1 & kFilterCrowd) return false;
    if ((g0 & g1 & kFilterAll) &&
        (!(g0 & g1 & kFilterBody) || p0->m_collisionFilterMask != p1->m_collisionFilterMask)) {
      // The same test as PairWanted, on two actors that are not one body's.
      const int either = g0 | g1;
      if (either & kFilterInert) return false;
      if (!(either & kFilterBody)) return false;
      if (!world->LayersCollide(g0 & 31, g1 & 31)) return false;
      if (!(either & (kFilterTrigger | kFilterDynamic))) return false;
      // Only a body with a floor and a collider that is some body's floor need their actors.
      if (!((g0 & kFilterHasFloor) && (g1 & kFilterIsFloor)) &&
          !((g1 & kFilterHasFloor) && (g0 & kFilterIsFloor)))
        return true;
    }
    auto* a = static_cast<PhysicsActor*>(
        static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<PhysicsActor*>(
        static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a || !b) return false;
    return PairWanted(*a, *b, *world);
  }
  const PhysicsWorld* world;
};

// ---------------------------------------------------------------- narrow phase
// A pair whose manifold is empty and whose capsules are apart by more than any contact reach is
// skipped without touching its algorithm or manifold: in a packed crowd most broadphase pairs
// are neighbours that do not touch, and visiting their manifolds costs more than the test. The
// pair's own flag says whether its manifold may hold contacts; a new pair always takes the full
// path, so manifolds are made in the same order as without the skip.
constexpr int kMayTouch = 1;

// Squared distance between segments p0-p1 and q0-q1.
btScalar SegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                          const btVector3& q1) {
  const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
  if (a <= SIMD_EPSILON) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= SIMD_EPSILON) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > SIMD_EPSILON ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1))
                               : btScalar(0);
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

// Whether two capsules are farther apart than either manifold's contact reach could be (Bullet's
// reach is gContactBreakingThreshold times the smaller shape's bounding radius).
bool CapsulesApart(const btCollisionObject* o0, const btCapsuleShape* c0,
                   const btCollisionObject* o1, const btCapsuleShape* c1) {
  auto ends = [](const btCollisionObject* o, const btCapsuleShape* c, btVector3& a, btVector3& b) {
    btVector3 half(0, 0, 0);
    half[c->getUpAxis()] = c->getHalfHeight();
    const btTransform& t = o->getWorldTransform();
    a = t * half;
    b = t * -half;
  };
  btVector3 a0, b0, a1, b1;
  ends(o0, c0, a0, b0);
  ends(o1, c1, a1, b1);
  const btScalar r0 = c0->getRadius(), r1 = c1->getRadius();
  const btScalar bound0 =
      std::sqrt(2 * r0 * r0 + (r0 + c0->getHalfHeight()) * (r0 + c0->getHalfHeight()));
  const btScalar bound1 =
      std::sqrt(2 * r1 * r1 + (r1 + c1->getHalfHeight()) * (r1 + c1->getHalfHeight()));
  const btScalar reach =
      gContactBreakingThreshold * std::max({btScalar(1), bound0, bound1}) + btScalar(1e-3);
  const btScalar apart = r0 + r1 + reach;
  return SegmentDistance2(a0, b0, a1, b1) > apart * apart;
}

// The dispatcher's near callback: Bullet's own, with the skip above.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const btCollisionShape* s0 = o0->getCollisionShape();
  const btCollisionShape* s1 = o1->getCollisionShape();
  const bool discrete = info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE;
  if (discrete && pair.m_algorithm && pair.m_internalTmpValue != kMayTouch &&
      s0->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
      s1->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
      CapsulesApart(o0, static_cast<const btCapsuleShape*>(s0), o1,
                    static_cast<const btCapsuleShape*>(s1)))
    return;
  if (!dispatcher.needsCollision(o0, o1)) return;
  btCollisionObjectWrapper w0(nullptr, s0, o0, o0->getWorldTransform(), -1, -1);
  btCollisionObjectWrapper w1(nullptr, s1, o1, o1->getWorldTransform(), -1, -1);
  if (!pair.m_algorithm)
    pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  if (!pair.m_algorithm) return;
  btManifoldResult result(&w0, &w1);
  if (discrete) {
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
    const btPersistentManifold* m = result.getPersistentManifold();
    pair.m_internalTmpValue = (!m || m->getNumContacts() > 0) ? kMayTouch : 0;
  } else {
    const btScalar toi = pair.m_algorithm->calculateTimeOfImpact(o0, o1, info, &result);
    if (info.m_timeOfImpact > toi) info.m_timeOfImpact = toi;
    pair.m_internalTmpValue = kMayTouch;
  }
}

// The height of a shape's lowest point: a capsule's exactly (its bounds reach lower than it once
// it leans), any other shape's bounds' bottom.
btScalar LowestPoint(const btCollisionShape* shape, const btTransform& pose) {
  if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    const btScalar axisY = pose.getBasis()[1][capsule->getUpAxis()];
    return pose.getOrigin().y() -
           (capsule->getRadius() + capsule->getHalfHeight() * std::abs(axisY));
  }
  btVector3 lo, hi;
  shape->getAabb(pose, lo, hi);
  return lo.y();
}

// `pose` times a body's offset, and times its inverse. An offset that only shifts the shape (a
// collider's centre) moves the origin along the basis and keeps the basis: no quaternion
// conversion and matrix product as Bullet's.
btTransform WithOffset(const btTransform& pose, Vector3 shift, Quaternion turn) {
  if (turn != Quaternion(1, 0, 0, 0)) return pose * Pose(shift, turn);
  return btTransform(pose.getBasis(), pose(ToBt(shift)));
}
btTransform WithoutOffset(const btTransform& pose, Vector3 shift, Quaternion turn) {
  if (turn != Quaternion(1, 0, 0, 0)) return pose * Pose(shift, turn).inverse();
  return btTransform(pose.getBasis(), pose(ToBt(-shift)));
}

// Whether two shapes the colliders make are alike in every value Bullet reads of them.
bool SameShape(const btCollisionShape& a, const btCollisionShape& b) {
  if (a.getShapeType() != b.getShapeType() || a.getMargin() != b.getMargin()) return false;
  switch (a.getShapeType()) {
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& ca = static_cast<const btCapsuleShape&>(a);
      const auto& cb = static_cast<const btCapsuleShape&>(b);
      return ca.getUpAxis() == cb.getUpAxis() && ca.getRadius() == cb.getRadius() &&
             ca.getHalfHeight() == cb.getHalfHeight();
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return static_cast<const btSphereShape&>(a).getRadius() ==
             static_cast<const btSphereShape&>(b).getRadius();
    case BOX_SHAPE_PROXYTYPE:
      return static_cast<const btBoxShape&>(a).getHalfExtentsWithoutMargin() ==
             static_cast<const btBoxShape&>(b).getHalfExtentsWithoutMargin();
    default:
      return false;
  }
}

// Where asserts are compiled out, the mask still yields a valid index and shift count: layer 33
// becomes 33 & 31 = 1.
int LayerOf(const GameObject* go) {
  int layer = go->layer;
  assert(layer >= 0 && layer < 32 && "GameObject.layer outside 0..31");
  return layer & 31;
}

// The collider an actor's contact point belongs to: its own, or the child of a body's compound.
Collider* ColliderOf(const PhysicsActor* actor, int childIndex) {
  if (actor->collider) return actor->collider;
  if (!actor->body) return nullptr;
  return PhysicsWorld::ColliderOfBody(actor->body, childIndex);
}

// Bit n of the mask admits layer n: mask 8 shifted right by layer 3 leaves 1, so layer 3 passes.
// Inert bodies are left out because their shape is only a placeholder.
bool QueryWants(const btCollisionObject* obj, uint32_t mask, bool triggers) {
  auto* a = static_cast<const PhysicsActor*>(obj->getUserPointer());
  if (!a || a->inert) return false;
  if (!((mask >> a->layer) & 1u)) return false;
  return triggers || !a->trigger;
}

// Bullet's small blocks (broadphase proxies and tree nodes, made whenever a body enters the world
// or changes layer) come from free lists by size class, refilled with operator new, so a level
// that throws and recalls zombies all the time does not allocate once warmed up. Each block has
// a header naming its class; blocks Bullet got before the hook went in are told by the mark.
constexpr size_t kBlockHeader = 16;  // keeps Bullet's 16-byte alignment
constexpr size_t kBlockGrain = 32;
constexpr size_t kBlockClasses = 16;  // up to 512 bytes
constexpr uint32_t kBlockMark = 0x48424c4bu;
// Lies over the start of a free block, header included, so a waiting block needs no memory beyond
// its own.
struct FreeBlock {
  FreeBlock* next;
};
struct BlockPool {
  FreeBlock* heads[kBlockClasses] = {};
};
BlockPool& Blocks() {
  static BlockPool* pool = new BlockPool();  // never freed: Bullet frees until the very end
  return *pool;
}
// Rounds the size up to whole grains to get the class: 100 bytes gives (100 + 31) / 32 = 4, a
// block of 128 bytes plus the header. The lists have no lock, so Bullet must allocate and free
// from one thread at a time.
void* BulletAlloc(size_t size) {
  const size_t k = (size + kBlockGrain - 1) / kBlockGrain;
  void* raw = nullptr;
  if (k < kBlockClasses && Blocks().heads[k]) {
    FreeBlock* f = Blocks().heads[k];
    Blocks().heads[k] = f->next;
    raw = f;
  } else {
    // Pooled classes get their full rounded size, not the requested one, so that the block fits
    // any later request of its class.
    raw = ::operator new(kBlockHeader + (k < kBlockClasses ? k * kBlockGrain : size));
  }
  auto* header = static_cast<uint32_t*>(raw);
  // A reused block needs its header written again, because the list link was stored over it.
  header[0] = kBlockMark;
  header[1] = static_cast<uint32_t>(k);
  return static_cast<char*>(raw) + kBlockHeader;
}
void BulletFree(void* block) {
  if (!block) return;
  void* raw = static_cast<char*>(block) - kBlockHeader;
  auto* header = static_cast<uint32_t*>(raw);
  if (header[0] != kBlockMark) {
    std::free(block);  // from before the hook
    return;
  }
  header[0] = 0;
  // Must be read before the link is stored below, which overwrites the header.
  const size_t k = header[1];
  if (k >= kBlockClasses) {
    ::operator delete(raw);
    return;
  }
  auto* f = static_cast<FreeBlock*>(raw);
  f->next = Blocks().heads[k];
  Blocks().heads[k] = f;
}
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolBulletBlocks = false;  // the sanitizer must see every block's lifetime
#else
constexpr bool kPoolBulletBlocks = true;
#endif
// Before any Bullet object of the program is made.
[[maybe_unused]] const bool blocksHooked = [] {
  if (kPoolBulletBlocks) btAlignedAllocSetCustom(BulletAlloc, BulletFree);
  return kPoolBulletBlocks;
}();

}  // namespace

// childIndex is a position in solids_, which BuildBody fills in the same order as the compound's
// children. An index outside the list, such as the -1 of a ray hit without child information,
// gives the first solid; a body without solids gives null.
Collider* PhysicsWorld::ColliderOfBody(const Rigidbody* body, int childIndex) {
  const auto& solids = body->solids_;
  if (solids.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(solids.size())) return solids[0];
  return solids[childIndex];
}

// The first call also registers the step and the reset handler with the runtime, through the
// constructor.
PhysicsWorld& PhysicsWorld::Get() {
  // Never freed: components destroyed when the process ends still leave the world.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld::PhysicsWorld() {
  // Pools for manifolds and pair algorithms big enough for a few thousand bodies in a crowd
  // (a pair in the broadphase holds one of each): past the pools Bullet allocates per new pair.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kPairPool;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kPairPool;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dispatcher_->setNearCallback(NearCallback);
  capsuleBox_ = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
  boxCapsule_ = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
  boxCapsule_->m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           capsuleBox_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                           boxCapsule_.get());
  // Without a second tree for rays: keeping it costs every moving body a tree update each step.
  // A ray then visits every object and Raycast tests its bounds before its shape; a continuous
  // body's sweep (Bullet's own) visits every object too.
  broadphase_ = std::make_unique<btAxisSweep3>(kWorldMin, kWorldMax, kMaxObjects, nullptr, true);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get());
  filter_ = std::make_unique<PairFilter>(this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(gravity_));
  world_->setForceUpdateAllAabbs(false);  // only active objects' bounds, each step
  std::fill(std::begin(masks_), std::end(masks_), 0xffffffffu);
  PrimeBullet();
  Runtime::Get().AddSystem(Phase::Physics, [this] {
    if (Time::fixedDeltaTime > 0.0f) Step(Time::fixedDeltaTime);
  });
  Runtime::Get().onReset.Subscribe([this] { OnReset(); });
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PrimeBullet() {
  // Bullet's per-step lists (the islands, the solver's rows, the dispatcher's manifolds and the
  // pair cache) grow to the most contacts a step has had. A crowd makes no Bullet contacts among
  // its members, so a level no longer fills them in its first steps: they are grown here for a
  // few hundred contacts, by one step of a row of touching balls taken out again, and a level's
  // later peaks find room there.
  constexpr int kPrimed = 512;
  btSphereShape ball(0.5f);
  btVector3 inertia(0, 0, 0);
  ball.calculateLocalInertia(1.0f, inertia);
  std::vector<std::unique_ptr<btRigidBody>> row;
  row.reserve(kPrimed);
  for (int i = 0; i < kPrimed; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ball, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(-400.0f + 0.9f * i, 600.0f, 0.0f));
    row.push_back(std::make_unique<btRigidBody>(info));
    // Group and mask as a body's, each mask its own, so the pair filter lets them all meet.
    world_->addRigidBody(row.back().get(), kFilterAll | kFilterBody | kFilterDynamic,
                         kFilterAll | (i + 1));
  }
  world_->stepSimulation(0.02f, 0, 0.02f);
  for (auto& b : row) world_->removeRigidBody(b.get());
  broadphase_->resetPool(dispatcher_.get());  // numbered from the start again
}

void PhysicsWorld::OnReset() {
  // Reset destroyed every object first, so the world is empty but for objects made in teardown.
  tracker_.Clear();
  // A fresh start plays as the first one did: the broadphase numbers its proxies (which orders
  // each pair's two bodies) from the start again; it does so only when empty.
  broadphase_->resetPool(dispatcher_.get());
  full_ = false;
  SetGravity(Vector3(0.0f, -9.81f, 0.0f));
  std::fill(std::begin(masks_), std::end(masks_), 0xffffffffu);
  matrixDirty_ = true;
  structureDirty_ = true;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::AddCollider(Collider* c) {
  // registryIndex_ is the position in colliders_ and negative while outside the world, which makes
  // a second add harmless. The shape and the Bullet object are made at the next sync.
  if (c->registryIndex_ >= 0) return;
  c->registryIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  MarkDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  if (c->registryIndex_ < 0) return;
  // Comes before Detach because the exit events record the body through attached_, which Detach
  // clears.
  tracker_.ColliderLeft(c);
  RemoveOwnObject(c);
  Detach(c);
  // Removal without shifting: the last collider takes the freed place. With five colliders,
  // removing index 1 moves the one at 4 to 1. If c is itself the last, it is written over itself,
  // so its own index may be cleared only afterwards.
  Collider* last = colliders_.back();
  colliders_[c->registryIndex_] = last;
  last->registryIndex_ = c->registryIndex_;
  colliders_.pop_back();
  c->registryIndex_ = -1;
  // The dirty list holds plain pointers, so a collider that leaves must not stay in it.
  if (c->dirty_) {
    c->dirty_ = false;
    dirtyColliders_.erase(std::remove(dirtyColliders_.begin(), dirtyColliders_.end(), c),
                          dirtyColliders_.end());
  }
  // Only now does no Bullet object in the world use the shape: the own object is out, and Detach
  // took out the body if its shape was built from this one.
  c->shape_.reset();
  c->builtTrigger_ = false;
}

void PhysicsWorld::AddBody(Rigidbody* b) {
  if (b->registryIndex_ >= 0) return;
  b->registryIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(b);
  MarkDirty(b);
  // Colliders below it that are already in the world now belong to it.
  b->gameObject()->GetComponentsInChildren<Collider>(found_);
  for (Collider* c : found_) MarkDirty(c);
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  if (b->registryIndex_ < 0) return;
  RemoveBodyFromBullet(b);
  // The body keeps its list's storage for when it comes back (a pooled actor does).
  found_.assign(b->colliders_.begin(), b->colliders_.end());
  b->colliders_.clear();
  for (Collider* c : found_) {
    // Its contacts were the body's; if it stays in the world it is found again as static.
    tracker_.ColliderLeft(c);
    RemoveOwnObject(c);
    c->attached_ = nullptr;
    c->compoundIndex_ = -1;
    MarkDirty(c);
  }
  b->solids_.clear();
  Rigidbody* last = bodies_.back();
  bodies_[b->registryIndex_] = last;
  last->registryIndex_ = b->registryIndex_;
  bodies_.pop_back();
  b->registryIndex_ = -1;
  if (b->dirty_) {
    b->dirty_ = false;
    dirtyBodies_.erase(std::remove(dirtyBodies_.begin(), dirtyBodies_.end(), b),
                       dirtyBodies_.end());
  }
}

void PhysicsWorld::BodyMade() {
  ++bodiesMade_;
  crowd_.Reserve(bodiesMade_);
  tracker_.Reserve(bodiesMade_);
  // A body is in each list at most once (the dirty ones by their flag), and the lists being
  // worked through swap storage with them.
  MakeRoom(bodies_, bodiesMade_);
  MakeRoom(dirtyBodies_, bodiesMade_);
  MakeRoom(building_, bodiesMade_);
}

void PhysicsWorld::BodyGone() {
  if (bodiesMade_ > 0) --bodiesMade_;
}

void PhysicsWorld::ColliderMade() {
  ++collidersMade_;
  MakeRoom(colliders_, collidersMade_);
  MakeRoom(owners_, collidersMade_);
  MakeRoom(dirtyColliders_, collidersMade_);
  MakeRoom(resolving_, collidersMade_);
}

void PhysicsWorld::ColliderGone() {
  if (collidersMade_ > 0) --collidersMade_;
}

// The dirty_ flag keeps a collider in the list at most once however often it is marked. One
// outside the registry is ignored, since AddCollider marks it when it enters.
void PhysicsWorld::MarkDirty(Collider* c) {
  if (c->registryIndex_ < 0) return;
  if (!c->dirty_) {
    c->dirty_ = true;
    dirtyColliders_.push_back(c);
  }
  structureDirty_ = true;
}

// Works like the collider version: queued once, and ignored while the body is outside the world.
void PhysicsWorld::MarkDirty(Rigidbody* b) {
  if (b->registryIndex_ < 0) return;
  if (!b->dirty_) {
    b->dirty_ = true;
    dirtyBodies_.push_back(b);
  }
  structureDirty_ = true;
}

void PhysicsWorld::MarkFloor(Collider* c) {
  if (c->isFloor_) return;
  c->isFloor_ = true;
  MarkDirty(c);  // rebuilt with the flag in its pair filter's fields
}

// Breaks the link in both directions. A trigger has compoundIndex_ -1 and leaves without a rebuild
// of the body; a solid that is part of the body's shape forces one.
void PhysicsWorld::Detach(Collider* c) {
  Rigidbody* b = c->attached_;
  if (!b) return;
  auto& list = b->colliders_;
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
  if (c->compoundIndex_ >= 0) {
    // The body's Bullet shape points at this collider's shape: take the body out until it is
    // rebuilt at the next sync.
    RemoveBodyFromBullet(b);
    MarkDirty(b);
  }
  c->attached_ = nullptr;
  c->compoundIndex_ = -1;
}

// ---------------------------------------------------------------- building

void PhysicsWorld::ApplyStructure() {
  structureDirty_ = false;
  if (matrixDirty_) {
    matrixDirty_ = false;
    // Pairs are filtered when the broadphase first sees them: re-insert everything.
    for (Rigidbody* b : bodies_) ReAdd(b);
    for (Collider* c : owners_) ReAdd(c);
  }
  // Swapped with lists that keep their storage, so marking and building allocate nothing.
  while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
    resolving_.swap(dirtyColliders_);
    for (Collider* c : resolving_) {
      if (!c->dirty_) continue;
      c->dirty_ = false;
      ResolveCollider(c);
    }
    resolving_.clear();
    building_.swap(dirtyBodies_);
    for (Rigidbody* b : building_) {
      if (!b->dirty_) continue;
      b->dirty_ = false;
      BuildBody(b);
    }
    building_.clear();
  }
}

void PhysicsWorld::ResolveCollider(Collider* c) {
  Rigidbody* body = c->gameObject()->GetComponentInParent<Rigidbody>();
  if (body && body->registryIndex_ < 0) body = nullptr;
  if (c->builtTrigger_ != c->isTrigger_) {
    // A pair that changes kind ends as the old kind.
    tracker_.ColliderLeft(c);
    c->builtTrigger_ = c->isTrigger_;
  }
  if (body != c->attached_) {
    Detach(c);
    c->attached_ = body;
    if (body) body->colliders_.push_back(c);
  } else if (body && c->compoundIndex_ >= 0) {
    RemoveBodyFromBullet(body);  // its shape is about to be replaced
  }
  RemoveOwnObject(c);
  Transform* t = c->transform();
  c->builtScale_ = t->lossyScale();
  c->shape_ = Shared(c->CreateShape(c->builtScale_));
  c->compoundIndex_ = -1;
  if (body) MarkDirty(body);
  if (!body || c->isTrigger_) BuildOwnObject(c);
}

std::shared_ptr<btCollisionShape> PhysicsWorld::Shared(std::unique_ptr<btCollisionShape> made) {
  if (!made) return nullptr;
  for (const std::shared_ptr<btCollisionShape>& known : shapes_)
    if (SameShape(*known, *made)) return known;
  // Kept while unused too, so that pooled actors coming and going make no new share; past the
  // limit, the unused ones go.
  if (shapes_.size() >= kShapesKept)
    shapes_.erase(std::remove_if(shapes_.begin(), shapes_.end(),
                                 [](const auto& shape) { return shape.use_count() == 1; }),
                  shapes_.end());
  shapes_.push_back(std::move(made));
  return shapes_.back();
}

bool PhysicsWorld::HasRoom() {
  if (world_->getNumCollisionObjects() < kMaxObjects) return true;
  if (!full_) {
    full_ = true;
    Debug::LogError("Physics holds at most " + std::to_string(kMaxObjects) +
                    " objects; those added past that are left out");
  }
  return false;
}

void PhysicsWorld::BuildOwnObject(Collider* c) {
  if (!HasRoom()) return;
  if (!c->object_) c->object_ = std::make_unique<btCollisionObject>();
  btCollisionObject* obj = c->object_.get();
  obj->setCollisionShape(c->shape_.get());
  int flags =
      c->attached_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  c->actor_ = PhysicsActor{};
  c->actor_.body = c->attached_;
  c->actor_.collider = c;
  c->actor_.colliderId = c->InstanceId();
  c->actor_.layer = LayerOf(c->gameObject());
  c->actor_.trigger = c->isTrigger_;
  c->actor_.floor = c->isFloor_;
  obj->setUserPointer(&c->actor_);
  Transform* t = c->transform();
  c->poseP_ = t->position();
  c->poseQ_ = t->rotation();
  obj->setWorldTransform(
      Pose(c->poseP_, c->poseQ_) *
      btTransform(btQuaternion::getIdentity(), ToBt(c->center_ * c->builtScale_)));
  world_->addCollisionObject(obj, FilterGroup(c->actor_), FilterMask(c->actor_));
  world_->updateSingleAabb(obj);  // the sweep's new handle keeps no bounds for the queries
  // Scenery never moves by itself: asleep, the step neither updates its bounds nor tests it
  // against sleeping bodies; SyncOwnObject updates the bounds of one that is moved.
  if (!c->attached_ && !c->isTrigger_) obj->forceActivationState(ISLAND_SLEEPING);
  c->inBullet_ = true;
  c->ownIndex_ = static_cast<int>(owners_.size());
  owners_.push_back(c);
}

// Takes the object out of the world but keeps object_ for BuildOwnObject to use again. The last
// owner fills the gap, so the order of owners_ is not stable.
void PhysicsWorld::RemoveOwnObject(Collider* c) {
  if (!c->inBullet_) return;
  world_->removeCollisionObject(c->object_.get());
  c->inBullet_ = false;
  Collider* last = owners_.back();
  owners_[c->ownIndex_] = last;
  last->ownIndex_ = c->ownIndex_;
  owners_.pop_back();
  c->ownIndex_ = -1;
}

void PhysicsWorld::ReAdd(Collider* c) {
  if (!c->inBullet_) return;
  c->actor_.layer = LayerOf(c->gameObject());
  Refilter(c->object_.get(), FilterGroup(c->actor_), FilterMask(c->actor_));
}

void PhysicsWorld::Refilter(btCollisionObject* object, int group, int mask) {
  // In place: taking the object out of the sweep and putting it back moves its ends along every
  // axis past all the others', which a throw or a landing in a crowd paid each time. Its pairs
  // go, and those its bounds make now are asked for again, as the sweep would have found them.
  btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = mask;
  btOverlappingPairCache* pairs = broadphase_->getOverlappingPairCache();
  pairs->removeOverlappingPairsContainingProxy(proxy, dispatcher_.get());
  struct Overlaps : btBroadphaseAabbCallback {
    Overlaps(btBroadphaseProxy* p, btOverlappingPairCache* c) : proxy(p), pairs(c) {}
    bool process(const btBroadphaseProxy* other) override {
      // The cache asks the pair filter first; a pair with itself is never wanted.
      if (other != proxy) pairs->addOverlappingPair(proxy, const_cast<btBroadphaseProxy*>(other));
      return true;
    }
    btBroadphaseProxy* proxy;
    btOverlappingPairCache* pairs;
  } overlaps(proxy, pairs);
  broadphase_->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, overlaps);
}

void PhysicsWorld::BuildBody(Rigidbody* b) {
  RemoveBodyFromBullet(b);
  b->solids_.clear();
  for (Collider* c : b->colliders_)
    if (!c->isTrigger_ && c->shape_) b->solids_.push_back(c);
  for (Collider* c : b->colliders_) c->compoundIndex_ = -1;

  Transform* t = b->transform();
  const Vector3 bp = t->position();
  const Quaternion bq = t->rotation();
  b->builtScale_ = t->lossyScale();
  b->offsetP_ = Vector3(0.0f);
  b->offsetQ_ = Quaternion(1, 0, 0, 0);

  btCollisionShape* shape = nullptr;
  bool inert = false;
  if (b->solids_.empty()) {
    if (!b->empty_) b->empty_ = std::make_unique<btEmptyShape>();
    shape = b->empty_.get();
    inert = true;
    b->compound_.reset();
  } else if (b->solids_.size() == 1 && b->solids_[0]->gameObject() == b->gameObject()) {
    Collider* c = b->solids_[0];
    shape = c->shape_.get();
    b->offsetP_ = c->center_ * c->builtScale_;
    c->compoundIndex_ = 0;
    b->compound_.reset();
  } else {
    b->compound_ = std::make_unique<btCompoundShape>();
    const Quaternion inv = glm::inverse(bq);
    for (size_t i = 0; i < b->solids_.size(); ++i) {
      Collider* c = b->solids_[i];
      Vector3 relP = inv * (c->WorldCenter() - bp);
      Quaternion relQ = inv * c->transform()->rotation();
      b->compound_->addChildShape(Pose(relP, relQ), c->shape_.get());
      c->compoundIndex_ = static_cast<int>(i);
    }
    shape = b->compound_.get();
  }

  btRigidBody* body = b->body_.get();
  body->setCollisionShape(shape);
  if (b->isKinematic_) {
    body->setMassProps(0.0f, btVector3(0, 0, 0));
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    if (inert) {
      float i = 0.1f * b->mass_;  // a solid ball of radius 0.5
      inertia = btVector3(i, i, i);
    } else {
      shape->calculateLocalInertia(b->mass_, inertia);
    }
    body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(b->mass_, inertia);
    if (b->actor_.dynamic == false && b->everBuilt_) {
      // Leaving kinematic mode: the velocity Bullet derived from its moves is not its own.
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  body->updateInertiaTensor();
  btTransform pose = Pose(bp, bq) * Pose(b->offsetP_, b->offsetQ_);
  body->setWorldTransform(pose);
  body->setInterpolationWorldTransform(pose);
  body->setSleepingThresholds(kSleepLinear, kSleepAngular);
  b->writtenP_ = bp;
  b->writtenQ_ = bq;

  b->actor_ = PhysicsActor{};
  b->actor_.body = b;
  b->actor_.collider = (!inert && !b->compound_) ? b->solids_[0] : nullptr;
  if (b->actor_.collider) b->actor_.colliderId = b->actor_.collider->InstanceId();
  b->actor_.layer = LayerOf(b->gameObject());
  b->actor_.dynamic = !b->isKinematic_;
  b->actor_.inert = inert;
  b->actor_.floorId = b->floorId_;
  b->actor_.floor = b->actor_.collider && b->actor_.collider->isFloor_;
  // The crowd takes one upright capsule or a sphere, the shape of the body's own object.
  b->crowdRadius_ = b->crowdHalfHeight_ = b->crowdReach_ = 0.0f;
  if (b->actor_.collider) {
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
        static_cast<btCapsuleShape*>(shape)->getUpAxis() == 1) {
      const auto* capsule = static_cast<btCapsuleShape*>(shape);
      b->crowdRadius_ = capsule->getRadius();
      b->crowdHalfHeight_ = capsule->getHalfHeight() + capsule->getRadius();
    } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      b->crowdRadius_ = b->crowdHalfHeight_ = static_cast<btSphereShape*>(shape)->getRadius();
    }
    // The reach of a Bullet manifold of the shape.
    if (b->crowdRadius_ > 0.0f)
      b->crowdReach_ = shape->getContactBreakingThreshold(gContactBreakingThreshold);
  }
  if (b->crowd_ && b->crowdRadius_ <= 0.0f && !inert)
    Debug::LogWarning("Rigidbody on '" + b->gameObject()->name +
                      "': the crowd takes one capsule along Y or one sphere; it stays out");
  b->actor_.crowd = b->InCrowd();
  body->setUserPointer(&b->actor_);
  b->ApplyFactors();
  b->ApplyGravity(gravity_);
  b->ApplyDamping(lastStep_);
  b->ApplyContinuous();
  AddBodyToBullet(b);
}

void PhysicsWorld::AddBodyToBullet(Rigidbody* b) {
  if (b->inBullet_ || !HasRoom()) return;
  btRigidBody* body = b->body_.get();
  world_->addRigidBody(body, FilterGroup(b->actor_), FilterMask(b->actor_));
  world_->updateSingleAabb(body);  // the sweep's new handle keeps no bounds for the queries
  if (b->isKinematic_) {
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0.0f);
  }
  b->inBullet_ = true;
  b->everBuilt_ = true;
}

void PhysicsWorld::RemoveBodyFromBullet(Rigidbody* b) {
  if (!b->inBullet_) return;
  world_->removeRigidBody(b->body_.get());
  b->inBullet_ = false;
}

void PhysicsWorld::ReAdd(Rigidbody* b) {
  if (!b->inBullet_) return;
  btRigidBody* body = b->body_.get();
  const int state = body->getActivationState();
  b->actor_.layer = LayerOf(b->gameObject());
  b->actor_.floorId = b->floorId_;
  b->actor_.crowd = b->InCrowd();
  Refilter(body, FilterGroup(b->actor_), FilterMask(b->actor_));
  body->forceActivationState(b->isKinematic_ ? DISABLE_DEACTIVATION
                                             : (state == ISLAND_SLEEPING ? ACTIVE_TAG : state));
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Sync() { SyncAll(true); }

void PhysicsWorld::SyncAll(bool forStep) {
  if (structureDirty_) ApplyStructure();
  if (forStep && Time::fixedDeltaTime != lastStep_ && Time::fixedDeltaTime > 0.0f) {
    lastStep_ = Time::fixedDeltaTime;
    for (Rigidbody* b : bodies_) b->ApplyDamping(lastStep_);
  }
  floorSeen_ = nullptr;
  if (forStep) crowd_.Clear();
  for (Rigidbody* b : bodies_) SyncBody(b, forStep);
  for (size_t i = 0; i < owners_.size(); ++i) SyncOwnObject(owners_[i]);
  if (structureDirty_) {
    ApplyStructure();  // scale changes seen above
    if (forStep) {
      // Rebuilt bodies left and came back: the crowd is read again.
      crowd_.Clear();
      for (Rigidbody* b : bodies_)
        if (b->inBullet_ && b->actor_.crowd) AddToCrowd(b);
    }
  }
}

void PhysicsWorld::AddToCrowd(Rigidbody* b) {
  const btRigidBody* body = b->body_.get();
  const btVector3& p = body->getWorldTransform().getOrigin();
  const btVector3& v = body->getLinearVelocity();
  const btVector3& free = body->getLinearFactor();
  const btScalar inverse = body->getInvMass();
  crowd_.Add(b->body_.get(), p.x(), p.y(), p.z(), v.x(), v.z(), inverse * free.x(),
             inverse * free.z(), b->crowdRadius_, b->crowdHalfHeight_, b->crowdReach_,
             body->getFriction(), body->isActive());
}

void PhysicsWorld::SyncBody(Rigidbody* b, bool forStep) {
  if (!b->inBullet_) return;
  GameObject* go = b->gameObject();
  if (go->layer != b->actor_.layer || b->floorId_ != b->actor_.floorId ||
      b->InCrowd() != b->actor_.crowd)
    ReAdd(b);
  btRigidBody* body = b->body_.get();
  Transform* t = go->transform();
  const bool root = t->parent() == nullptr;
  Vector3 p = root ? t->localPosition() : t->position();
  Quaternion q = root ? t->localRotation() : t->rotation();
  if ((root ? t->localScale() : t->lossyScale()) != b->builtScale_) {
    for (Collider* c : b->colliders_) MarkDirty(c);
    MarkDirty(b);
    return;
  }
  bool moved = p != b->writtenP_ || q != b->writtenQ_;
  if (forStep && (b->hasMovePosition_ || b->hasMoveRotation_)) {
    if (b->hasMovePosition_) p = b->movePosition_;
    if (b->hasMoveRotation_) q = b->moveRotation_;
    b->hasMovePosition_ = b->hasMoveRotation_ = false;
    t->SetPosition(p);
    t->SetRotation(q);
    p = root ? t->localPosition() : t->position();
    q = root ? t->localRotation() : t->rotation();
    moved = true;
  }
  if (moved) {
    btTransform pose = Pose(p, q);
    if (b->HasOffset()) pose = WithOffset(pose, b->offsetP_, b->offsetQ_);
    // A kinematic body sweeps from its last pose, its interpolated one (Bullet derives its
    // velocity from the move). A dynamic one is placed: its interpolated pose is the step's own
    // (predicted afresh while a body sweeps, read by nothing otherwise).
    body->setWorldTransform(pose);
    body->activate(true);
    b->writtenP_ = p;
    b->writtenQ_ = q;
  }
  if (!forStep) return;
  if (!b->isKinematic_) {
    const Vector3 zero(0.0f);
    if (b->pendingImpulse_ != zero) {
      body->applyCentralImpulse(ToBt(b->pendingImpulse_));
      body->activate(true);
      b->pendingImpulse_ = zero;
    }
    if (b->pendingForce_ != zero) {
      body->applyCentralForce(ToBt(b->pendingForce_));
      body->activate(true);
      b->pendingForce_ = zero;
    }
  }
  if (b->floorId_) HoldAboveFloor(b, true);
  b->preStepVelocity_ = FromBt(body->getLinearVelocity());
  if (b->actor_.crowd) AddToCrowd(b);
}

float PhysicsWorld::FloorFriction(const Collider* floor) {
  if (floor->object_) return floor->object_->getFriction();
  if (floor->attached_) return floor->attached_->body_->getFriction();
  return 0.5f;  // Bullet's own default
}

float PhysicsWorld::FloorTop(Collider* floor) {
  if (floor != floorSeen_) {
    floorSeen_ = floor;
    floorSeenTop_ = floor->bounds().max().y;
  }
  return floorSeenTop_;
}

void PhysicsWorld::HoldAboveFloor(Rigidbody* b, bool beforeStep) {
  btRigidBody* body = b->body_.get();
  Collider* floor = b->floor_.get();
  // A body without solid colliders has no lowest point, and a sleeping one does not move.
  const bool held = floor && floor->registryIndex_ >= 0 && !b->isKinematic_ && !b->actor_.inert &&
                    body->isActive();
  if (beforeStep && held) b->floorTop_ = FloorTop(floor);
  bool on = false;
  if (held) {
    btTransform& pose = body->getWorldTransform();
    const btScalar low = LowestPoint(body->getCollisionShape(), pose);
    btVector3 v = body->getLinearVelocity();
    const btScalar top = b->floorTop_;
    // Before the step a body just above the plane settles on it; after it, one that went below
    // comes back up. Either way it stops falling there.
    btScalar stopped = 0;  // the falling speed the plane took
    if (low < top || (beforeStep && low <= top + kFloorSlack && v.y() <= 0)) {
      pose.getOrigin().setY(pose.getOrigin().y() + (top - low));
      if (v.y() < 0) {
        stopped = -v.y();
        v.setY(0);
        body->setLinearVelocity(v);
      }
      on = true;
    }
    on = on || (low <= top + kFloorSlack && v.y() <= 0);
    // On the floor it slides with the friction a contact would give (the two frictions combined
    // as Bullet combines them): against the fall it stopped, as a landing's impact does, and,
    // resting there, against its weight over the step.
    const bool resting = on && beforeStep && b->useGravity_;
    if (stopped > 0 || resting) {
      const btScalar friction = body->getFriction() * FloorFriction(floor);
      btScalar most = friction * stopped;
      if (resting) most += friction * std::abs(gravity_.y) * lastStep_;
      const btScalar along = std::sqrt(v.x() * v.x() + v.z() * v.z());
      if (most > 0 && along > 0) {
        const btScalar keep = along > most ? (along - most) / along : btScalar(0);
        body->setLinearVelocity(btVector3(v.x() * keep, v.y(), v.z() * keep));
      }
    }
  }
  if (beforeStep && on != b->onFloor_) {
    b->onFloor_ = on;
    b->ApplyGravity(gravity_);
  }
}

// Moves a static collider or trigger when its transform changed. It returns early when nothing
// did, as most of its cost lies in the update of the bounding box.
void PhysicsWorld::SyncOwnObject(Collider* c) {
  GameObject* go = c->gameObject();
  if (go->layer != c->actor_.layer) ReAdd(c);
  Transform* t = go->transform();
  const bool root = t->parent() == nullptr;
  if ((root ? t->localScale() : t->lossyScale()) != c->builtScale_) {
    MarkDirty(c);
    return;
  }
  Vector3 p = root ? t->localPosition() : t->position();
  Quaternion q = root ? t->localRotation() : t->rotation();
  if (p == c->poseP_ && q == c->poseQ_) return;
  c->poseP_ = p;
  c->poseQ_ = q;
  btTransform pose = Pose(p, q);
  if (c->center_ != Vector3(0.0f))
    pose = pose * btTransform(btQuaternion::getIdentity(), ToBt(c->center_ * c->builtScale_));
  c->object_->setWorldTransform(pose);
  // Ray and overlap tests first look at the bounding box, and they can run before the next step,
  // so the box has to follow right away.
  world_->updateSingleAabb(c->object_.get());
  if (!c->attached_) tracker_.WakeTouching(c);  // what rests on it must follow
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : bodies_) {
    if (!b->inBullet_ || b->isKinematic_) continue;
    btRigidBody* body = b->body_.get();
    if (!body->isActive()) continue;
    if (b->floorId_) HoldAboveFloor(b, false);
    btTransform pose = body->getWorldTransform();
    if (b->HasOffset()) pose = WithoutOffset(pose, b->offsetP_, b->offsetQ_);
    Transform* t = b->transform();
    Vector3 p = FromBt(pose.getOrigin());
    if (t->parent() == nullptr) {
      t->SetLocalPosition(p);
      // A body that cannot turn keeps the rotation it was given, exactly.
      if (!b->RotationFrozen() || body->getAngularVelocity().length2() > 0.0f)
        t->SetLocalRotation(FromBt(pose.getRotation()));
      b->writtenP_ = t->localPosition();
      b->writtenQ_ = t->localRotation();
    } else {
      t->SetPosition(p);
      if (!b->RotationFrozen() || body->getAngularVelocity().length2() > 0.0f)
        t->SetRotation(FromBt(pose.getRotation()));
      b->writtenP_ = t->position();
      b->writtenQ_ = t->rotation();
    }
  }
}

void PhysicsWorld::Scan() {
  tracker_.BeginScan();
  const int n = dispatcher_->getNumManifolds();
  btPersistentManifold* const* manifolds = dispatcher_->getInternalManifoldPointer();
  for (int i = 0; i < n; ++i) {
    // Manifolds lie all over their pool: fetch a few ahead (the head holds the first point, the
    // tail the bodies and the count).
    if (i + 8 < n) {
      const char* ahead = reinterpret_cast<const char*>(manifolds[i + 8]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + sizeof(btPersistentManifold) - 1);
    }
    btPersistentManifold* m = manifolds[i];
    const int count = m->getNumContacts();
    if (count == 0) continue;
    auto* a = static_cast<const PhysicsActor*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<const PhysicsActor*>(m->getBody1()->getUserPointer());
    if (!a || !b) continue;
    if (a->collider && b->collider) {
      int best = 0;
      float distance = m->getContactPoint(0).getDistance();
      for (int k = 1; k < count; ++k) {
        float d = m->getContactPoint(k).getDistance();
        if (d < distance) {
          distance = d;
          best = k;
        }
      }
      const btManifoldPoint& pt = m->getContactPoint(best);
      tracker_.Touch(a->collider, a->colliderId, b->collider, b->colliderId, distance,
                     FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f));
    } else {
      for (int k = 0; k < count; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        Collider* ca = ColliderOf(a, pt.m_index0);
        Collider* cb = ColliderOf(b, pt.m_index1);
        if (ca && cb)
          tracker_.Touch(ca, cb, pt.getDistance(),
                         FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f));
      }
    }
  }
  tracker_.EndScan();
}

void PhysicsWorld::Step(float dt) {
  if (stepping_) {
    Debug::LogError("Physics stepped from inside its own step; ignored");
    return;
  }
  stepping_ = true;
  SyncAll(true);
  // The crowd's contacts first, as Bullet solves contacts found at the poses before its step:
  // the step then moves the crowd on with the velocities and pushes they leave.
  crowd_.Solve(dt);
  world_->stepSimulation(dt, 0, dt);
  WriteBack();
  Scan();
  stepping_ = false;
  tracker_.Dispatch();
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGravity(Vector3 g) {
  gravity_ = g;
  // Bullet writes the value into its active bodies here, so each body's own gravity setting has to
  // be applied after it.
  world_->setGravity(ToBt(g));
  for (Rigidbody* b : bodies_) b->ApplyGravity(g);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  assert(a >= 0 && a < 32 && b >= 0 && b < 32 && "IgnoreLayerCollision: layers are 0..31");
  // Repeats the assert's check for builds without asserts, where a bad layer would index past
  // masks_.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    Debug::LogError("IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                    "): layers are 0..31");
    return;
  }
  // Both rows are written together, which keeps the matrix symmetric: ignoring 3 and 5 clears bit
  // 5 of row 3 and bit 3 of row 5. Comparing row a alone therefore shows whether anything changed,
  // and a repeated call costs no re-insertion.
  uint32_t before = masks_[a];
  if (ignore) {
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  } else {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  }
  if (masks_[a] != before) {
    matrixDirty_ = true;
    structureDirty_ = true;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  assert(a >= 0 && a < 32 && b >= 0 && b < 32 && "GetIgnoreLayerCollision: layers are 0..31");
  // Layers out of range are reported as not ignored.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return !LayersCollide(a, b);
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
  if (!stepping_) SyncAll(false);
  Vector3 dir = direction / len;
  float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);

  struct Callback : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    btVector3 from, to;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!QueryWants(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers))
        return false;
      btScalar fraction = m_closestHitFraction;
      btVector3 n;
      return btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, fraction, n);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      auto* actor = static_cast<const PhysicsActor*>(r.m_collisionObject->getUserPointer());
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = ColliderOf(actor, child);
      if (!c) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      collider = c;
      normal = normalInWorld
                   ? r.m_hitNormalLocal
                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.mask = static_cast<uint32_t>(layerMask);
  cb.triggers = triggers == QueryTriggerInteraction::Collide;
  cb.from = from;
  cb.to = to;
  world_->rayTest(from, to, cb);
  if (!cb.collider) return false;
  if (hit) {
    hit->collider = cb.collider;
    hit->rigidbody = cb.collider->attached_;
    hit->distance = cb.m_closestHitFraction * reach;
    hit->point = origin + dir * hit->distance;
    hit->normal = Math::Normalized(FromBt(cb.normal));
  }
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  // Refuses negative and NaN radii with an empty result.
  if (!(radius >= 0.0f)) return out;
  if (!stepping_) SyncAll(false);
  // Radius zero is allowed and becomes a tiny sphere, which serves as a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is never added to the world, so it can live on the stack and leaves no pairs behind.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  struct Callback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return QueryWants(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
      // Bullet also reports points that are close but still apart; only touching or overlapping
      // ones count.
      if (cp.getDistance() > 0.0f) return 0;
      // The probe may come as either object, and the child index has to be taken from the other
      // side.
      bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* other =
          probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      auto* actor = static_cast<const PhysicsActor*>(other->getUserPointer());
      if (!actor) return 0;
      Collider* c = ColliderOf(actor, probeFirst ? index1 : index0);
      // A collider can yield several contact points, so it is added only if it is not listed yet.
      if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
  } cb;
  cb.probe = &probe;
  cb.mask = static_cast<uint32_t>(layerMask);
  cb.triggers = triggers == QueryTriggerInteraction::Collide;
  cb.out = &out;
  world_->contactTest(&probe, cb);
  return out;
}

}  // namespace engine
