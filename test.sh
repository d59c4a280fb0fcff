#!/usr/bin/env bash
# Builds the default and the sanitizer presets and runs every test of both.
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
if [ "$status" -ne 0 ]; then
  echo "test.sh: some tests failed"
fi
exit $status
