#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset: clang, libFuzzer, address and undefined-behaviour
# sanitizers) and runs each for SECONDS (default 60) from its seed corpus in fuzz/corpus/<target>
# (plus what earlier runs found, kept in build/fuzz/corpus/<target>), then prints the inputs
# each target ran. An input that makes a target fail (crash, leak, hang, memory blow-up) is
# copied to fuzz/regressions/<target>/, where the replay tests of the normal test run pick it
# up: mend the fault, keep the file, commit both.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     FUZZ_JOBS=N runs N targets side by side (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
mapfile -t all < <(ls fuzz/corpus)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
jobs=${FUZZ_JOBS:-2}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

out=build/fuzz/runs
mkdir -p "$out"

run_one() {
  local t=$1
  local bin=build/fuzz/fuzz/fuzz_$t
  [ -x "$bin" ] || { echo "no fuzz target $t" >"$out/$t.summary"; return; }
  local work=build/fuzz/corpus/$t artifacts=build/fuzz/artifacts/$t/
  mkdir -p "$work" "$artifacts"
  local dicts=()
  [ -f "fuzz/dict/$t.dict" ] && dicts=(-dict="fuzz/dict/$t.dict")
  [ ${#dicts[@]} -eq 0 ] && [ -f fuzz/dict/json.dict ] && case $t in
    data_table | stored_list | message_queue) dicts=(-dict=fuzz/dict/json.dict) ;;
  esac
  local status=0
  "$bin" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "${dicts[@]}" "$work" "fuzz/corpus/$t" >"$out/$t.log" 2>&1 ||
    status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t.log" | tail -1)
  [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$out/$t.log" | tail -1 | tr -d '#')
  local verdict="no fault"
  if [ "$status" -ne 0 ]; then
    mkdir -p "fuzz/regressions/$t"
    local kept=""
    for f in "$artifacts"*; do
      [ -f "$f" ] || continue
      cp "$f" "fuzz/regressions/$t/" && kept="$kept $(basename "$f")"
      rm -f "$f"
    done
    verdict="FAULT ($(grep -m1 -oE 'ERROR: [A-Za-z]+: [^ ]+( [^ ]+)?|check failed: .*|deadly signal|timeout after [0-9]+ seconds' "$out/$t.log" || echo "exit $status")) kept:${kept:- none}"
  fi
  printf '%-18s %12s inputs in %ss  %s\n' "$t" "${runs:-?}" "$seconds" "$verdict" >"$out/$t.summary"
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

echo "== fuzzing: inputs run per target (logs in $out)"
failed=0
for t in "${targets[@]}"; do
  cat "$out/$t.summary"
  grep -q FAULT "$out/$t.summary" && failed=1
done
exit $failed
