#!/usr/bin/env bash
# Builds the default and the sanitizer presets and runs every test of both (the fuzz targets'
# seeds and kept fault inputs among them), the thread-sanitizer tests of the socket thread and
# clang-tidy on what the branch changed.
# Exits non-zero when any build or test fails.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
status=0
echo "== formatting"
if ! scripts/check-format.sh; then
  echo "formatting: run scripts/check-format.sh --fix"
  status=1
fi
if [ -f tools/telemetry-server/package.json ]; then
  (cd tools/telemetry-server && npm ci --no-audit --no-fund --loglevel=error)
  echo "== telemetry server: tests"
  (cd tools/telemetry-server && npm test) || status=1
fi
jobs=$(nproc)
for preset in default asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j"$jobs" || status=1
done
# The thread sanitizer on what runs the socket I/O thread and what it shares.
echo "== tsan: configure and build (socket-thread tests)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs"
echo "== tsan: tests"
ctest --preset tsan -j"$jobs" || status=1
# clang-tidy over the sources a branch changed since it left main (the whole code:
# HORDE_TIDY=all; none: HORDE_TIDY=off).
echo "== clang-tidy"
case "${HORDE_TIDY:-changed}" in
  all) scripts/tidy.sh || status=1 ;;
  off) echo "tidy: skipped (HORDE_TIDY=off)" ;;
  *)
    if base=$(git merge-base HEAD main 2>/dev/null); then
      scripts/tidy.sh --changed "$base" || status=1
    else
      echo "tidy: no main branch to compare with; run scripts/tidy.sh for the whole code"
    fi
    ;;
esac
if [ "$status" -ne 0 ]; then
  echo "test.sh: some tests failed"
fi
exit $status
