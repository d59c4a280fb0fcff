// Cost of one durable SetInt (a synced SQLite commit) and of one cached GetInt.
// The store lives in a fresh folder under $HORDE_BENCH_DIR (default: the system temp folder),
// which should be on the disk the game uses for the figure to mean anything.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using Clock = std::chrono::steady_clock;

fs::path MakeDataDir() {
  const char* root = getenv("HORDE_BENCH_DIR");
  std::string pattern =
      ((root ? fs::path(root) : fs::temp_directory_path()) / "horde-bench-XXXXXX");
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

double& SetIntMedian() {
  static double us = -1.0;
  return us;
}

// Median and 99th percentile of per-call times, in microseconds, as counters.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

class StoreFixture : public benchmark::Fixture {
 public:
  void SetUp(benchmark::State& state) override {
    dir = MakeDataDir();
    if (dir.empty() || !PlayerPrefs::Open(dir)) state.SkipWithError("cannot open the store");
  }
  void TearDown(benchmark::State&) override {
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  fs::path dir;
};

BENCHMARK_DEFINE_F(StoreFixture, SetInt)(benchmark::State& state) {
  std::vector<double> micros;
  micros.reserve(100000);
  int value = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    bool stored = PlayerPrefs::SetInt("Currency", ++value);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (!stored) state.SkipWithError("write failed");
  }
  ReportPercentiles(state, micros);
  if (!micros.empty()) SetIntMedian() = micros[micros.size() / 2];
}
BENCHMARK_REGISTER_F(StoreFixture, SetInt)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_DEFINE_F(StoreFixture, BatchOfFiveSetInt)(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    PlayerPrefs::Batch batch;
    for (const char* key : {"a", "b", "c", "d", "e"}) PlayerPrefs::SetInt(key, ++value);
    if (!batch.Commit()) state.SkipWithError("batch failed");
  }
}
BENCHMARK_REGISTER_F(StoreFixture, BatchOfFiveSetInt)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK_DEFINE_F(StoreFixture, GetInt)(benchmark::State& state) {
  for (int i = 0; i < 100; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("key42"));
}
BENCHMARK_REGISTER_F(StoreFixture, GetInt)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A durable write within a millisecond: the game stores a purchase or a result while it runs.
  if (SetIntMedian() >= 0)
    std::printf("target stored_write_median %.1f us goal <= 1000 %s\n", SetIntMedian(),
                SetIntMedian() <= 1000.0 ? "pass" : "fail");
  return 0;
}
