// Neighbour queries: the uniform grid against a brute-force scan, 3 000 agents spread uniformly
// over 100 × 100, every agent asking for its neighbours (the grid is rebuilt each time, as each
// step does). Then the steering step of a 300-zombie horde (separation, cohesion, alignment, seek)
// in the engine's frame loop. The summary at the end gives the ratio and the per-step cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/steering/AlignmentBehavior.h"
#include "engine/steering/CohesionBehavior.h"
#include "engine/steering/NeighborGrid.h"
#include "engine/steering/Neighborhood.h"
#include "engine/steering/SeekBehavior.h"
#include "engine/steering/SeparationBehavior.h"
#include "engine/steering/SteeringAgent.h"

namespace {

using engine::Vector3;

// Both query benchmarks share this count and radius, as do their per-agent figures and the
// summary, so the grid and the scan always answer the same question.
constexpr int kQueryAgents = 3000;
constexpr float kQueryRadius = 3.0f;
constexpr int kHorde = 300;

// The fixed seed makes every call with the same arguments return the same points, so both query
// benchmarks work on identical input. All points lie in the plane y = 0.
std::vector<Vector3> UniformPoints(int n, float side, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(0.0f, side);
  std::vector<Vector3> pts(n);
  for (auto& p : pts) p = Vector3(d(rng), 0.0f, d(rng));
  return pts;
}

// The build sits inside the timed loop, so the measured time is one rebuild plus 3000 queries.
void BM_GridQueryAll(benchmark::State& state) {
  const auto pts = UniformPoints(kQueryAgents, 100.0f, 7u);
  engine::NeighborGrid grid;
  // Runs on across all iterations and is divided by the iteration count at the end; passing it to
  // DoNotOptimize keeps the compiler from dropping the queries as unused work.
  long found = 0;
  for (auto _ : state) {
    grid.Build(pts, kQueryRadius);
    for (const Vector3& p : pts)
      grid.ForEachInRadius(p, kQueryRadius, [&](int, const Vector3&, float) { ++found; });
    benchmark::DoNotOptimize(found);
  }
  // Comparing this counter with the brute-force one shows whether both methods find the same
  // neighbours.
  state.counters["neighbours_per_agent"] =
      static_cast<double>(found) / static_cast<double>(state.iterations()) / kQueryAgents;
}
BENCHMARK(BM_GridQueryAll)->Unit(benchmark::kMicrosecond);

// Tests all 3000 × 3000 = 9 million ordered pairs per iteration, each point against itself
// included. With 0.3 points per unit of area and a circle of about 28.3, that gives a little over
// 9 hits per agent, slightly fewer near the edges.
void BM_BruteForceQueryAll(benchmark::State& state) {
  const auto pts = UniformPoints(kQueryAgents, 100.0f, 7u);
  // Squared distances are compared with the squared radius, which spares a square root per pair; a
  // point exactly on the radius counts.
  const float r2 = kQueryRadius * kQueryRadius;
  long found = 0;
  for (auto _ : state) {
    for (const Vector3& p : pts)
      for (const Vector3& q : pts) {
        const Vector3 d = q - p;
        if (d.x * d.x + d.y * d.y + d.z * d.z <= r2) ++found;
      }
    benchmark::DoNotOptimize(found);
  }
  state.counters["neighbours_per_agent"] =
      static_cast<double>(found) / static_cast<double>(state.iterations()) / kQueryAgents;
}
BENCHMARK(BM_BruteForceQueryAll)->Unit(benchmark::kMicrosecond);

// A horde of 300 around a leader who walks a circle, settled for a few seconds first.
struct Horde {
  engine::Neighborhood* flock = nullptr;
  engine::GameObject* leader = nullptr;
  // One settings object is shared by all the zombies, so a change here reaches every agent at
  // once.
  std::shared_ptr<engine::SteeringSettings> settings;

  // `separation`: the separation radius; 1.2 packs the horde to about 45 neighbours an agent,
  // 2.0 spreads it to about 16.
  explicit Horde(float separation) {
    engine::Application::targetFrameRate = 50;  // one fixed step per frame
    // The runtime is one shared instance that both the constructor and the destructor reset, so
    // only one Horde may exist at a time.
    engine::Runtime::Get().Reset();
    settings = std::make_shared<engine::SteeringSettings>();
    settings->maxSpeed = 7.5f;
    settings->maxForce = 20.0f;
    settings->neighborRadius = 2.5f;
    auto* sep = settings->AddBehavior<engine::SeparationBehavior>();
    sep->radius = separation;
    sep->weight = 3.0f;
    settings->AddBehavior<engine::CohesionBehavior>()->weight = 0.5f;
    settings->AddBehavior<engine::AlignmentBehavior>()->weight = 0.5f;
    leader = engine::GameObject::Create("leader");
    // The target is the leader's transform, not a fixed point, so moving the leader in Frame moves
    // the goal of the whole horde. The leader must therefore exist before this line.
    settings->AddBehavior<engine::SeekBehavior>()->SetTarget(leader->transform());
    flock = engine::GameObject::Create("flock")->AddComponent<engine::Neighborhood>();
    flock->planar = true;
    flock->SetBounds(Vector3(0), Vector3(400, 10, 400));
    // A fixed seed again, so each Horde starts from the same positions and differs only in its
    // separation radius.
    std::mt19937 rng(11u);
    std::uniform_real_distribution<float> d(-12.0f, 12.0f);
    for (int i = 0; i < kHorde; ++i) {
      auto* go = engine::GameObject::Create("zombie");
      go->tag = "Flock";
      auto* agent = go->AddComponent<engine::SteeringAgent>();
      agent->activeSettings = settings;
      agent->Spawn(flock, Vector3(d(rng), 0.0f, d(rng)));
    }
    // 250 frames at 50 per second are 5 simulated seconds. They run in the constructor, before the
    // benchmark loop starts, so settling is not timed.
    for (int i = 0; i < 250; ++i) Frame();
  }
  ~Horde() { engine::Runtime::Get().Reset(); }
  // Places the leader from the fixed time, then steps the runtime, so the step already steers
  // toward the new position. The circle has radius 20 at 0.3 rad/s, a speed of 6, which stays
  // below the zombies' maximum of 7.5 so that they can keep up.
  void Frame() {
    const float t = static_cast<float>(engine::Time::fixedTimeAsDouble);
    leader->transform()->SetPosition(
        Vector3(20.0f * std::cos(t * 0.3f), 0.0f, 20.0f * std::sin(t * 0.3f)));
    engine::Runtime::Get().Step();
  }
};

// The whole fixed step of the horde: re-binning, steering and moving every zombie, inside the
// engine's frame (which adds its own small per-frame cost).
void BM_HordeFixedStep(benchmark::State& state) {
  // Benchmark arguments are integers, so the separation radius is passed in tenths: 12 becomes
  // 1.2.
  Horde horde(static_cast<float>(state.range(0)) / 10.0f);
  for (auto _ : state) horde.Frame();
  // From here on nothing is timed: the counters describe the horde as the last frame left it.
  std::vector<engine::Neighbor> around;
  double total = 0;
  for (auto* a : horde.flock->agents()) {
    horde.flock->GatherNeighbors(*a, around);
    total += static_cast<double>(around.size());
  }
  state.counters["neighbours_per_agent"] = total / kHorde;
  const engine::NeighborGrid& grid = horde.flock->grid();
  // Sums the lengths of the index ranges the grid offers for each agent. Set against
  // neighbours_per_agent, it shows how many candidates are examined for each real neighbour.
  double candidates = 0;
  for (auto* a : horde.flock->agents())
    grid.ForEachCandidateRange(a->position, horde.settings->neighborRadius,
                               [&](int b, int e) { candidates += e - b; });
  state.counters["candidates_per_agent"] = candidates / kHorde;
  state.counters["cells"] = grid.columns() * grid.rows();
  state.counters["cell_size"] = grid.cellSize();
}
BENCHMARK(BM_HordeFixedStep)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond);

// Only the steering computation of the 300 (what a game agent that moves through its rigid body
// pays to the package): re-binning and every acceleration.
void BM_HordeSteeringOnly(benchmark::State& state) {
  Horde horde(static_cast<float>(state.range(0)) / 10.0f);
  // Frame is not called here, so the leader stays where the settling frames left it.
  for (auto _ : state) horde.flock->Step();
}
BENCHMARK(BM_HordeSteeringOnly)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond);

// Prints the usual console table through the base class and also keeps each benchmark's real time,
// so that main can compute ratios after the run.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> microseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // Aggregate rows such as mean or median are skipped; with repetitions, the last plain run of
      // a name overwrites the earlier ones.
      if (r.run_type != Run::RT_Iteration) continue;
      // The adjusted time comes in the benchmark's own unit, so it is converted to microseconds:
      // 0.25 ms becomes 250. A time already in microseconds needs no branch.
      double t = r.GetAdjustedRealTime();
      if (r.time_unit == benchmark::kNanosecond) t /= 1000.0;
      if (r.time_unit == benchmark::kMillisecond) t *= 1000.0;
      if (r.time_unit == benchmark::kSecond) t *= 1e6;
      microseconds[r.benchmark_name()] = t;
    }
  }
};

}  // namespace

namespace {
std::string TargetLine(const std::string& name, double value, const char* unit, const char* op,
                       double goal) {
  // Only the first character of op decides the direction, and a value equal to the goal passes.
  // The comparison uses the unrounded value, so 300.04 against "<=" 300 prints as 300.0 yet fails.
  const bool pass = op[0] == '<' ? value <= goal : value >= goal;
  char text[200];
  std::snprintf(text, sizeof(text), "target %s %.1f %s goal %s %.1f %s", name.c_str(), value, unit,
                op, goal, pass ? "pass" : "fail");
  return text;
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& us = reporter.microseconds;
  std::printf("\nSummary\n");
  std::vector<std::string> targets;
  // A command-line filter can leave benchmarks out. Checking count first skips the section,
  // whereas operator[] would insert a zero and spoil the ratio.
  if (us.count("BM_GridQueryAll") && us.count("BM_BruteForceQueryAll")) {
    const double grid = us["BM_GridQueryAll"], brute = us["BM_BruteForceQueryAll"];
    std::printf("  neighbour query, %d agents over 100x100, radius %.1f:\n", kQueryAgents,
                kQueryRadius);
    std::printf("    grid (rebuild + all queries) %10.1f us  (%.3f us per agent)\n", grid,
                grid / kQueryAgents);
    std::printf("    brute force (all queries)    %10.1f us  (%.3f us per agent)\n", brute,
                brute / kQueryAgents);
    std::printf("    ratio brute / grid           %10.1fx  (needs >= 5x: %s)\n", brute / grid,
                brute / grid >= 5.0 ? "ok" : "FAILED");
    targets.push_back(TargetLine("neighbour_grid_vs_brute_force", brute / grid, "x", ">=", 5));
  }
  // These strings must match the Arg values registered above, since they form the recorded names,
  // such as BM_HordeFixedStep/12.
  for (const char* arg : {"12", "20"}) {
    const std::string step = std::string("BM_HordeFixedStep/") + arg;
    const std::string steer = std::string("BM_HordeSteeringOnly/") + arg;
    if (!us.count(step) || !us.count(steer)) continue;
    std::printf("  horde of %d, separation radius %.1f:\n", kHorde, std::atof(arg) / 10.0);
    std::printf(
        "    steering only (re-bin + every acceleration)  %7.1f us  (target well under 300 us)\n",
        us[steer]);
    std::printf("    whole fixed step in the frame loop, moving   %7.1f us\n", us[step]);
    targets.push_back(TargetLine(std::string("horde_steering_only_separation_") + arg, us[steer],
                                 "us", "<=", 300));
  }
  // Target lines are held back until the summary is complete, so they appear together at the end.
  // A failed target changes only its printed word, not the exit code.
  for (const std::string& line : targets) std::printf("%s\n", line.c_str());
  return 0;
}
