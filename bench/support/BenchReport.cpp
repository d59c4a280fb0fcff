/*
 * Reduces timing samples to single figures and prints them against a goal. Samples are taken by
 * value, so sorting leaves the caller's order alone.
 */
#include "bench/support/BenchReport.h"

#include <algorithm>
#include <cstdio>

namespace bench {

double Median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

double Percentile(std::vector<double> samples, double q) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  // The clamp covers q = 1: ten samples give index 10, cut to 9.
  return samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))];
}

void Target(const char* name, double value, const char* unit, const char* op, double goal,
            int decimals, int goalDecimals) {
  // Only the first character of `op` counts; anything but '<' means at least.
  const bool pass = op[0] == '<' ? value <= goal : value >= goal;
  std::printf("target %s %.*f %s goal %s %.*f %s\n", name, decimals, value, unit, op, goalDecimals,
              goal, pass ? "pass" : "fail");
}

}  // namespace bench
