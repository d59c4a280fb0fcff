#pragma once
// The figures a benchmark prints: medians and percentiles of its samples, and one target line a
// goal, `target NAME VALUE UNIT goal OP GOAL pass|fail`.
#include <vector>

namespace bench {

// The middle sample (the upper one of the two middle samples of an even count); 0 for none.
[[nodiscard]] double Median(std::vector<double> samples);
// The sample at fraction `q` of the sorted samples (0.95: the 95th percentile); 0 for none.
[[nodiscard]] double Percentile(std::vector<double> samples, double q);

// Prints the target line of `value` against `goal` under `op` ("<=" or ">="), with `decimals`
// digits after the point for the value and `goalDecimals` for the goal.
void Target(const char* name, double value, const char* unit, const char* op, double goal,
            int decimals = 3, int goalDecimals = 3);

}  // namespace bench
