// A whole level at game speed, headless: the first city (its houses and props under their
// culling lists, the full population from the map's points at the largest spawn counts the data
// tables give), a horde of 300 that the leader throws at the fire rate while he runs a wide
// circle, and the level's culling at its own period. 120 s of game time run frame after frame
// on the virtual clock at the game's frame rate (60 frames and 50 fixed steps a second), as a
// headless run of the game does; the figure is game seconds per second of this thread's CPU
// time (and of wall time, for reference). Three runs; the median is the figure.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/BenchLevel.h"
#include "bench/support/BenchReport.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/world/SpawnerZombie.h"

namespace {

constexpr double kGameSeconds = 120.0;
// The median is read at index kRuns / 2 of the sorted ratios, which is the true middle only for an
// odd count: with 3 runs it is index 1.
constexpr int kRuns = 3;

SpawnerZombie* BuildLevel() {
  // Zombies that shrug off soldiers and police cars, so the horde stays at 300; a throw a second.
  // The set-up runs at the game's frame rate.
  bench::FirstCityOptions options;
  options.stats = {10.0f, 1.0f, 1e6f, 2.0f, 1.0f};
  options.frame = engine::Runtime::Get().FrameSeconds();
  return bench::BuildFirstCity(options).horde;
}

// Counts only this thread's CPU time, so waiting and work on other threads are left out. Only the
// difference of two readings is meaningful.
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

}  // namespace

int main() {
  engine::Application::targetFrameRate = 60;
  std::vector<double> cpuRatios, wallRatios;
  for (int run = 0; run < kRuns; ++run) {
    SpawnerZombie* horde = BuildLevel();
    const long steps0 = engine::Time::fixedStepCount;
    const int frames0 = engine::Time::frameCount;
    const double start = engine::Time::timeAsDouble;
    const double cpu0 = ThreadSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    size_t smallest = horde->getZombieSmallList().size();
    while (engine::Time::timeAsDouble - start < kGameSeconds) {
      engine::Runtime::Get().Step();
      smallest = std::min(smallest, horde->getZombieSmallList().size());
    }
    const double cpu = ThreadSeconds() - cpu0;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double played = engine::Time::timeAsDouble - start;
    cpuRatios.push_back(played / cpu);
    wallRatios.push_back(played / wall);
    std::printf(
        "run %d: %.1f s of game in %.2f s CPU (%.2f s wall): %.1f x real time (%.1f x wall); "
        "%d frames, %ld fixed steps; horde %zu at the end, %zu at least\n",
        run + 1, played, cpu, wall, played / cpu, played / wall, engine::Time::frameCount - frames0,
        engine::Time::fixedStepCount - steps0, horde->getZombieSmallList().size(), smallest);
  }
  engine::Runtime::Get().Reset();
  const double ratio = bench::Median(cpuRatios);
  std::printf("median: %.1f x real time on CPU time, %.1f x on wall time\n", ratio,
              bench::Median(wallRatios));
  bench::Target("level_run_real_time_ratio", ratio, "x", ">=", 60, 1, 0);
  return 0;
}
