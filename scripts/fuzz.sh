#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs each for SECONDS (default 60),
# one after the other, on JOBS cores each (default 1). Inputs that crash a target are written to
# fuzz/corpus/NAME/ (commit them: the normal test run replays that folder); the inputs found
# along the way grow build/fuzz/work/NAME. Prints the number of inputs each target ran.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
all=(socketio_packet server_message stored_list data_tables queue_file scenario city_map)
targets=("${@:-${all[@]}}")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${FUZZ_BUILD_JOBS:-4}" --target "${targets[@]/#/fuzz_}" >/dev/null
status=0
for t in "${targets[@]}"; do
  work=build/fuzz/work/$t
  mkdir -p "$work" "fuzz/corpus/$t"
  log=build/fuzz/work/$t.log
  if ASAN_OPTIONS=detect_leaks=1 "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" \
      -print_final_stats=1 -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="fuzz/corpus/$t/" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    result=ok
  else
    result="FAULT (input kept in fuzz/corpus/$t/, log $log)"
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  printf '%-16s %12s inputs in %ss  %s\n' "$t" "$runs" "$seconds" "$result"
done
exit $status
