// Frame cost of the runtime with many idle behaviours, and the cost of one durable stored write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

// The overrides are empty so that the frame time shows the cost of calling them, not of any work
// inside.
struct Idle : engine::Behaviour {
  void Update() override {}
  void FixedUpdate() override {}
  void LateUpdate() override {}
};

// The samples live in a function-local static because main reads them after the benchmark has
// returned. Each call of the benchmark adds to the same list, repetitions included.
std::vector<double>& FrameMicros() {
  static std::vector<double> us;
  return us;
}

void BM_FrameWith10000IdleBehaviours(benchmark::State& state) {
  engine::Runtime& rt = engine::Runtime::Get();
  // The library calls this function several times; without a reset at the start and end, each call
  // would add another 10000 objects to the runtime.
  rt.Reset();
  for (int i = 0; i < 10000; ++i) engine::GameObject::Create("idle")->AddComponent<Idle>();
  rt.Step();  // Start runs once
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rt.Step();
    FrameMicros().push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  state.counters["target_ms"] = 0.5;
  rt.Reset();
}
BENCHMARK(BM_FrameWith10000IdleBehaviours)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_StoredSettingWrite(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("horde-bench-" + std::to_string(getpid()));
  engine::PlayerPrefs::Open(dir);
  int i = 0;
  // The value changes on each pass, so no write repeats the one before it.
  for (auto _ : state) engine::PlayerPrefs::SetInt("bench", ++i);
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoredSettingWrite)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::vector<double>& us = FrameMicros();
  // The list stays empty when a command-line filter leaves out the frame benchmark, and then no
  // target line is printed.
  if (!us.empty()) {
    std::sort(us.begin(), us.end());
    // The median of the single frames keeps a few slow outliers from deciding the result.
    const double median = us[us.size() / 2];
    std::printf("target frame_10000_idle_behaviours %.1f us goal <= 500 %s\n", median,
                median <= 500.0 ? "pass" : "fail");
  }
  return 0;
}
