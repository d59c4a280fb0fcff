// One fixed step of a horde-sized world, three ways, in one run:
//   BareBullet      the world written directly against Bullet
//   EngineWorld     the same world from GameObjects, Rigidbodies and colliders, with contact
//                   events dispatched to components (one engine frame = one fixed step)
//   EngineSteered   EngineWorld with the flocking package steering every agent
// plus BareBulletPlane (the bare world on an infinite plane instead of the ground slab), for
// reference. The world: a 400 x 400 ground slab, 60 static boxes of 10 x 6 x 10, 40 trigger
// boxes, and 300 capsules (radius 0.4, mass 1, no tipping) spread over a disc of radius 30 around
// a point that circles the map at 5 units/s; each step every capsule's velocity is set towards
// its own place around the point. Per-step times are collected and their medians compared at
// the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BareBulletWorld.h"
#include "bench/support/BenchReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/steering/AlignmentBehavior.h"
#include "engine/steering/CohesionBehavior.h"
#include "engine/steering/Neighborhood.h"
#include "engine/steering/SeekBehavior.h"
#include "engine/steering/SeparationBehavior.h"
#include "engine/steering/SteeringAgent.h"
#include "engine/steering/SteeringSettings.h"

using bench::Median;
using bench::Percentile;
using engine::Vector3;

namespace {

constexpr int kAgents = 300;
constexpr int kBoxes = 60;
constexpr int kTriggers = 40;
constexpr int kWarmupSteps = 100;
// Together with the warm-up this is 3100 steps of 0.02 s, or 62 s of world time. At 5 units/s the
// point covers 310 units, about two fifths of the ring's 754, so the horde never goes over the
// same ground twice.
constexpr int kMeasuredSteps = 3000;
// The engine variants use this both as the fixed step and as the frame time, which is what gives
// them one fixed step per frame. Changing only one of the two would break the comparison with the
// bare world.
constexpr float kDt = 0.02f;
constexpr float kRingRadius = 120.0f;  // the point's path
constexpr float kPointSpeed = 5.0f;
constexpr float kAgentMaxSpeed = 8.0f;
constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHeight = 2.0f;  // ends included

// Where everything is; the same for every variant.
struct Layout {
  // Boxes and triggers hold world centres; slots hold offsets from the moving point, one per
  // agent, and an agent's index is its slot's index.
  std::vector<Vector3> boxes, triggers, slots;
  Layout() {
    // The fixed seed repeats the same layout from run to run. All the lists draw from this one
    // generator in turn, so an extra draw, or a changed count, shifts everything placed after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto anywhere = [&] { return Vector3(unit(rng) * 400 - 200, 0, unit(rng) * 400 - 200); };
    auto nearRing = [&] {
      // The radius falls between 95 and 145, that is 25 units either side of the path; the horde's
      // disc reaches 30 units from the point, so it sweeps over these places.
      float a = unit(rng) * 6.2831853f, r = kRingRadius + (unit(rng) * 2 - 1) * 25.0f;
      return Vector3(r * std::cos(a), 0, r * std::sin(a));
    };
    // Half of the boxes and triggers sit along the horde's path, so it meets them.
    for (int i = 0; i < kBoxes; ++i)
      boxes.push_back((i % 2 ? anywhere() : nearRing()) + Vector3(0, 3, 0));
    // The lift of 2 is half the zone's height of 4, so it stands on the ground, just as 3 is half
    // of a box's 6.
    for (int i = 0; i < kTriggers; ++i)
      triggers.push_back((i % 2 ? anywhere() : nearRing()) + Vector3(0, 2, 0));
    for (int i = 0; i < kAgents; ++i) {
      // The square root spreads the slots evenly by area. A draw of 0.25 gives radius 15, so a
      // quarter of the agents fall in the inner disc that holds a quarter of the area; without it
      // they would crowd the middle.
      float r = 30.0f * std::sqrt(unit(rng)), a = unit(rng) * 6.2831853f;
      slots.push_back(Vector3(r * std::cos(a), 0, r * std::sin(a)));
    }
  }
  static Vector3 PointAt(float t) {
    // Distance travelled divided by the radius is the angle in radians: after 24 s the point has
    // gone 120 units, which is 1 radian.
    float a = kPointSpeed * t / kRingRadius;
    return Vector3(kRingRadius * std::cos(a), 0, kRingRadius * std::sin(a));
  }
  // The velocity that takes an agent at `p` (moving at `v`) towards its place.
  static Vector3 TowardsSlot(Vector3 p, Vector3 v, Vector3 slot, float t) {
    Vector3 d = PointAt(t) + slot - p;
    d.y = 0;
    // The speed wanted is twice the distance left, up to the limit: 3 units away asks for 6
    // units/s, and from 4 units on it stays at 8. Agents thus slow down as they near their places
    // instead of overshooting.
    Vector3 w = engine::Math::ClampMagnitude(d * 2.0f, kAgentMaxSpeed);
    // The vertical speed is passed through unchanged, so gravity and ground contact still decide
    // it.
    return Vector3(w.x, v.y, w.z);
  }
};
// Built on the first call and then shared, so every variant gets the same positions.
const Layout& TheLayout() {
  static Layout layout;
  return layout;
}

// What one variant leaves for the table in main. The bare variants count no events, so theirs
// stays 0.
struct Result {
  std::vector<double> stepMicros;
  long events = 0;
  int pairsAtEnd = 0;
};
// Keyed by the display name, which also sorts the table: a space comes before an apostrophe, so "a
// BareBullet" precedes "a' BareBulletPlane". References into a std::map stay valid when other
// variants are added.
std::map<std::string, Result>& Results() {
  static std::map<std::string, Result> r;
  return r;
}

// ------------------------------------------------------------------ bare Bullet

class BareWorld {
 public:
  explicit BareWorld(bool plane) {
    const Layout& l = TheLayout();
    if (plane) {
      // The plane passes through the origin facing up, so its surface is at y = 0, level with the
      // slab's top.
      world_.AddStatic(new btStaticPlaneShape(btVector3(0, 1, 0), 0), btVector3(0, 0, 0));
    } else {
      // Bullet takes half extents: 200, 0.5, 200 is a slab of 400 x 1 x 400, and its centre at
      // -0.5 puts the top at 0.
      world_.AddStatic(new btBoxShape(btVector3(200, 0.5f, 200)), btVector3(0, -0.5f, 0));
    }
    for (const Vector3& p : l.boxes)
      world_.AddStatic(new btBoxShape(btVector3(5, 3, 5)), btVector3(p.x, p.y, p.z));
    for (const Vector3& p : l.triggers)
      world_.AddStatic(new btBoxShape(btVector3(4, 2, 4)), btVector3(p.x, p.y, p.z), true);
    const Vector3 start = Layout::PointAt(0);
    std::vector<btVector3> at;
    // A height of 1 is half the capsule's 2 units, so each one starts just touching the ground.
    for (const Vector3& s : l.slots) at.emplace_back(start.x + s.x, 1.0f, start.z + s.z);
    // Bullet measures a capsule between the centres of its round ends, so 2.0 less two radii of
    // 0.4 leaves 1.2. The engine's collider takes the full 2.0 for the same shape.
    world_.AddCapsules(kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius, at);
  }
  void Step(int step) {
    const Layout& l = TheLayout();
    const float t = step * kDt;
    // The index handed to the callback picks the slot, which holds because the capsules were added
    // in slot order. The steering runs inside the step and so is part of the measured time, as it
    // is in the engine variants.
    world_.Step(kDt, [&](size_t i, const btVector3& p, const btVector3& v) {
      const Vector3 w = Layout::TowardsSlot(Vector3(p.x(), p.y(), p.z()),
                                            Vector3(v.x(), v.y(), v.z()), l.slots[i], t);
      return btVector3(w.x, w.y, w.z);
    });
  }
  [[nodiscard]] int Manifolds() const { return world_.Manifolds(); }

 private:
  bench::BareBulletWorld world_;
};

void RunBare(benchmark::State& state, const char* name, bool plane) {
  BareWorld world(plane);
  int step = 0;
  // The counter runs on into the measured loop, which starts at step 100, or t = 2 s, with the
  // capsules already settled and moving.
  for (int i = 0; i < kWarmupSteps; ++i) world.Step(step++);
  Result& r = Results()[name];
  // A repeated run replaces the earlier times, so the final table describes the last run only.
  r.stepMicros.clear();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    world.Step(step++);
    auto t1 = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(t1 - t0).count();
    // Manual timing needs this on every iteration; storing the sample happens after t1 and stays
    // out of the figure.
    state.SetIterationTime(s);
    r.stepMicros.push_back(s * 1e6);
  }
  r.pairsAtEnd = world.Manifolds();
}

void BM_BareBullet(benchmark::State& state) { RunBare(state, "a BareBullet", false); }
void BM_BareBulletPlane(benchmark::State& state) { RunBare(state, "a' BareBulletPlane", true); }

// ------------------------------------------------------------------ engine world

long contactEvents = 0;

// Counts every contact event an agent receives.
class ContactCounter : public engine::Behaviour {
 public:
  // One counter serves all agents and adds up what each receives, so it is not a count of touching
  // pairs.
  void OnCollisionEnter(const engine::Collision&) override { ++contactEvents; }
  void OnCollisionExit(const engine::Collision&) override { ++contactEvents; }
  void OnTriggerEnter(engine::Collider*) override { ++contactEvents; }
  void OnTriggerExit(engine::Collider*) override { ++contactEvents; }
};

// Sets its body's velocity towards its place around the moving point, every fixed step.
class SlotSeeker : public engine::Behaviour {
 public:
  explicit SlotSeeker(Vector3 slot) : slot_(slot) {}
  // The Rigidbody must be on the object before this component; BuildEngineWorld adds them in that
  // order.
  void Awake() override { body_ = GetComponent<engine::Rigidbody>(); }
  // When fixedTime reads 0.02, t is 0, the value BareWorld::Step uses for step 0, so both worlds
  // chase the same point at the same step.
  void FixedUpdate() override {
    // The step being taken: fixedTime is already advanced to its end.
    float t = engine::Time::fixedTime - kDt;
    body_->SetVelocity(Layout::TowardsSlot(transform()->position(), body_->velocity(), slot_, t));
  }

 private:
  Vector3 slot_;
  engine::Rigidbody* body_ = nullptr;
};

// Moves along the ring; the steered horde seeks it.
class RingMover : public engine::Behaviour {
 public:
  void FixedUpdate() override {
    // The leader has neither collider nor body, so placing its transform directly disturbs no
    // contacts.
    transform()->SetPosition(Layout::PointAt(engine::Time::fixedTime - kDt));
  }
};

// A horde member moved through its rigid body from the steering acceleration.
class PhysicsAgent : public engine::SteeringAgent {
 public:
  void Awake() override {
    SteeringAgent::Awake();
    body_ = GetComponent<engine::Rigidbody>();
  }
  // Left empty so that the acceleration is applied once, through the body in FixedUpdate.
  void ApplySteeringAcceleration() override {}
  void FixedUpdate() override {
    // The base class takes its step before the acceleration is read below.
    SteeringAgent::FixedUpdate();
    Vector3 v = body_->velocity();
    // Set aside so that falling neither counts towards the speed limit nor gets wiped out by
    // steering on the plane.
    float vy = v.y;
    v.y = 0;
    // An acceleration of 20 adds 0.4 units/s in a step of 0.02; the sum is then cut to the agent's
    // top speed.
    v = engine::Math::ClampMagnitude(v + acceleration * engine::Time::fixedDeltaTime, MaxSpeed());
    // The agent's own velocity field is kept equal to the planar velocity the body is given.
    velocity = v;
    body_->SetVelocity(Vector3(v.x, vy, v.z));
  }

 private:
  engine::Rigidbody* body_ = nullptr;
};

// Mirrors BareWorld's constructor with full sizes in place of half extents; any change to a shape
// or position has to be made in both. The two engine variants differ only in what drives the
// capsules.
void BuildEngineWorld(bool steered) {
  using namespace engine;
  const Layout& l = TheLayout();
  auto* ground = GameObject::Create("ground");
  ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vector3(400, 1, 400));
  for (const Vector3& p : l.boxes) {
    auto* go = GameObject::Create("house");
    go->transform()->SetPosition(p);
    go->AddComponent<BoxCollider>()->SetSize(Vector3(10, 6, 10));
  }
  for (const Vector3& p : l.triggers) {
    auto* go = GameObject::Create("zone");
    go->transform()->SetPosition(p);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(Vector3(8, 4, 8));
    box->SetIsTrigger(true);
  }
  // These stay null unless steered, and are used below under that same condition.
  Transform* leader = nullptr;
  Neighborhood* flock = nullptr;
  std::shared_ptr<SteeringSettings> settings;
  if (steered) {
    auto* lead = GameObject::Create("leader");
    lead->transform()->SetPosition(Layout::PointAt(0));
    lead->AddComponent<RingMover>();
    leader = lead->transform();
    flock = GameObject::Create("flock")->AddComponent<Neighborhood>();
    flock->planar = true;
    // One settings object is shared by all the agents, so its weights and limits hold for the
    // whole flock.
    settings = std::make_shared<SteeringSettings>();
    settings->maxSpeed = kAgentMaxSpeed;
    settings->maxForce = 20.0f;
    settings->neighborRadius = 3.0f;
    auto* separation = settings->AddBehavior<SeparationBehavior>();
    separation->radius = 1.5f;
    separation->weight = 1.5f;
    settings->AddBehavior<CohesionBehavior>()->weight = 0.5f;
    settings->AddBehavior<AlignmentBehavior>()->weight = 0.5f;
    settings->AddBehavior<SeekBehavior>()->SetTarget(leader);
  }
  Vector3 start = Layout::PointAt(0);
  for (const Vector3& s : l.slots) {
    auto* go = GameObject::Create("zombie");
    go->layer = 10;
    go->transform()->SetPosition(Vector3(start.x + s.x, 1.0f, start.z + s.z));
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(kCapsuleRadius);
    capsule->SetHeight(kCapsuleHeight);
    // Added ahead of the components below, whose Awake looks it up.
    auto* body = go->AddComponent<Rigidbody>();
    body->SetFreezeRotation(true);
    go->AddComponent<ContactCounter>();
    if (steered) {
      auto* agent = go->AddComponent<PhysicsAgent>();
      agent->activeSettings = settings;
      agent->Spawn(flock, go->transform()->localPosition());
    } else {
      go->AddComponent<SlotSeeker>(s);
    }
  }
}

void RunEngine(benchmark::State& state, const char* name, bool steered) {
  engine::Runtime::Get().Reset();
  engine::Time::fixedDeltaTime = kDt;
  BuildEngineWorld(steered);
  auto frame = [] { engine::Runtime::Get().Step(static_cast<double>(kDt)); };
  for (int i = 0; i < kWarmupSteps; ++i) frame();
  // Contacts made while the horde settles are dropped, so the count covers the measured steps
  // alone.
  contactEvents = 0;
  Result& r = Results()[name];
  r.stepMicros.clear();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    auto t1 = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    r.stepMicros.push_back(s * 1e6);
  }
  r.events = contactEvents;
  // Has to be read before the Reset that ends the run, while the world still stands.
  r.pairsAtEnd = engine::Physics::ContactPairCount();
  state.counters["events"] = static_cast<double>(contactEvents);
  engine::Runtime::Get().Reset();
}

void BM_EngineWorld(benchmark::State& state) { RunEngine(state, "b EngineWorld", false); }
void BM_EngineSteered(benchmark::State& state) { RunEngine(state, "c EngineSteered", true); }

}  // namespace

// The fixed iteration count makes every variant walk the same stretch of the ring and meet the
// same boxes; a count chosen by the library would differ between them.
BENCHMARK(BM_BareBullet)
    ->Iterations(kMeasuredSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletPlane)
    ->Iterations(kMeasuredSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineWorld)
    ->Iterations(kMeasuredSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineSteered)
    ->Iterations(kMeasuredSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  auto& r = Results();
  std::printf("\nPer fixed step (%d steps after %d warm-up), microseconds:\n", kMeasuredSteps,
              kWarmupSteps);
  std::printf("  %-20s %9s %9s %9s %9s %7s\n", "variant", "median", "p95", "min", "events",
              "pairs");
  // Only variants that ran have an entry, so a command-line filter shortens the table.
  for (auto& [name, res] : r) {
    std::printf("  %-20s %9.1f %9.1f %9.1f %9ld %7d\n", name.c_str(), Median(res.stepMicros),
                Percentile(res.stepMicros, 0.95),
                res.stepMicros.empty()
                    ? 0.0
                    : *std::min_element(res.stepMicros.begin(), res.stepMicros.end()),
                res.events, res.pairsAtEnd);
  }
  std::printf(
      "  (pairs: touching collider pairs for the engine, contact manifolds for bare "
      "Bullet, after the last step)\n");
  // Gives 0 for a variant that did not run, which the checks below use to skip its ratios. The
  // names must match those passed to RunBare and RunEngine exactly.
  auto median = [&](const char* n) {
    auto it = r.find(n);
    return it == r.end() ? 0.0 : Median(it->second.stepMicros);
  };
  double a = median("a BareBullet"), b = median("b EngineWorld"), c = median("c EngineSteered");
  if (a > 0 && b > 0) std::printf("  b/a = %.3f (target <= 1.25)\n", b / a);
  // Medians are in microseconds: 850 prints as 0.850 ms.
  if (a > 0 && c > 0)
    std::printf("  c/a = %.3f; c = %.3f ms (target < 1.0 ms)\n", c / a, c / 1000.0);
  if (a > 0 && b > 0) bench::Target("world_step_engine_vs_bare", b / a, "x", "<=", 1.25, 3, 2);
  if (c > 0) bench::Target("world_step_steered", c / 1000.0, "ms", "<=", 1.0, 3, 1);
  // The targets are reported, and the exit code stays 0 whatever the figures.
  return 0;
}
