// One culling pass of a level: the horde's hide-show list over 300 zombies, the pooled actors'
// list over the full population of the first city (humans, soldiers, cars and police cars from
// the map's points, at the largest spawn counts the data tables give), and the scenery lists
// over the map's houses and props under their culling parents, while the leader runs a wide
// circle so that objects keep crossing the area's boundary. Between two measured passes the
// world runs 0.2 s (ten steps, not measured), as the lists' own period would; the lists'
// routines are parked so that only the measured passes run.
//   CullingPass   every list one after the other: the figure the target is about
// Per-list medians are printed at the end, with the number of objects each list holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/BenchLevel.h"
#include "bench/support/BenchReport.h"
#include "engine/core/Runtime.h"
#include "game/culling/NonStaticHideShowLOD.h"
#include "game/culling/PoolLOD.h"
#include "game/culling/StaticHideShowLOD.h"
#include "game/world/SpawnerZombie.h"

using bench::Median;
using bench::Percentile;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDt = bench::kFixedStep;
constexpr int kWarmupPasses = 20;
constexpr int kMeasuredPasses = 2000;
constexpr int kStepsBetweenPasses = 10;  // 0.2 s

size_t SceneryItems(const bench::FirstCity& city) {
  size_t n = 0;
  for (const StaticHideShowLOD* l : city.sceneryLists) n += l->listToOptimize.size();
  return n;
}

bench::FirstCity BuildLevel() {
  // Zombies that shrug off soldiers and police cars, so the horde stays at 300; no throws. The
  // lists' own routines are parked: the benchmark runs the passes.
  bench::FirstCityOptions options;
  options.stats = {10.0f, 1.0f, 1e6f, 2.0f, 1000.0f};
  options.parkLists = true;
  return bench::BuildFirstCity(options);
}

void Pass(bench::FirstCity& level) {
  level.lists.horde->CheckAllObject();
  level.lists.pool->CheckAllObject();
  for (StaticHideShowLOD* l : level.sceneryLists) l->CheckAllObject();
}

struct Timings {
  std::vector<double> pass, horde, pool, scenery;
  long hordeItems = 0, poolItems = 0, sceneryItems = 0, handedBack = 0;
};
Timings& Results() {
  static Timings t;
  return t;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_CullingPass(benchmark::State& state) {
  bench::FirstCity level = BuildLevel();
  auto runWorld = [] {
    for (int i = 0; i < kStepsBetweenPasses; ++i) engine::Runtime::Get().Step(kDt);
  };
  for (int i = 0; i < kWarmupPasses; ++i) {
    runWorld();
    Pass(level);
  }
  Timings& t = Results();
  for (auto _ : state) {
    state.PauseTiming();
    runWorld();
    t.hordeItems += static_cast<long>(level.lists.horde->listToOptimize.size());
    const long poolBefore = static_cast<long>(level.lists.pool->listToOptimize.size());
    t.poolItems += poolBefore;
    t.sceneryItems += static_cast<long>(SceneryItems(level));
    state.ResumeTiming();
    const auto t0 = Clock::now();
    level.lists.horde->CheckAllObject();
    const auto t1 = Clock::now();
    level.lists.pool->CheckAllObject();
    const auto t2 = Clock::now();
    for (StaticHideShowLOD* l : level.sceneryLists) l->CheckAllObject();
    const auto t3 = Clock::now();
    state.SetIterationTime(Seconds(t0, t3));
    t.pass.push_back(Seconds(t0, t3) * 1e6);
    t.horde.push_back(Seconds(t0, t1) * 1e6);
    t.pool.push_back(Seconds(t1, t2) * 1e6);
    t.scenery.push_back(Seconds(t2, t3) * 1e6);
    t.handedBack += poolBefore - static_cast<long>(level.lists.pool->listToOptimize.size());
  }
  state.counters["horde"] = static_cast<double>(level.horde->getZombieSmallList().size());
  state.counters["population"] =
      static_cast<double>(t.poolItems) / std::max<size_t>(1, t.pass.size());
  engine::Runtime::Get().Reset();
}

}  // namespace

BENCHMARK(BM_CullingPass)
    ->Iterations(kMeasuredPasses)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const Timings& t = Results();
  const double n = std::max<double>(1.0, static_cast<double>(t.pass.size()));
  std::printf("\nPer pass, microseconds (%zu measured after %d warm-up passes):\n", t.pass.size(),
              kWarmupPasses);
  std::printf("  %-26s %9s %9s %9s\n", "", "median", "p95", "objects");
  std::printf("  %-26s %9.2f %9.2f %9.0f\n", "horde hide-show list", Median(t.horde),
              Percentile(t.horde, 0.95), t.hordeItems / n);
  std::printf("  %-26s %9.2f %9.2f %9.0f\n", "pooled actors list", Median(t.pool),
              Percentile(t.pool, 0.95), t.poolItems / n);
  std::printf("  %-26s %9.2f %9.2f %9.0f\n", "scenery list", Median(t.scenery),
              Percentile(t.scenery, 0.95), t.sceneryItems / n);
  std::printf("  %-26s %9.2f %9.2f\n", "whole pass", Median(t.pass), Percentile(t.pass, 0.95));
  std::printf("  actors handed back per pass (mean) %.2f\n", static_cast<double>(t.handedBack) / n);
  bench::Target("culling_pass", Median(t.pass), "us", "<=", 200, 1, 0);
  return 0;
}
