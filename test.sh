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
# The socket thread and what it shares, under the thread sanitizer: only the programs whose
# tests run the I/O thread are built.
echo "== tsan: the socket thread"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs" --target sockets_tests game_net_tests net_interop_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
build/tsan/tests/unit/sockets/sockets_tests --gtest_filter='SocketIOClientTest.*:WebSocketClientTest.*' \
  --gtest_brief=1 || status=1
build/tsan/tests/unit/net/game_net_tests --gtest_filter='NetTest.*:AccountTest.Launcher*' \
  --gtest_brief=1 || status=1
build/tsan/tests/interop/net_interop_tests --gtest_brief=1 || status=1
if [ "$status" -ne 0 ]; then
  echo "test.sh: some tests failed"
fi
exit $status
