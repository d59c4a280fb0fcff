#!/usr/bin/env bash
# Runs a scenario in the real window under a virtual X server and checks its screenshots.
#   run_window_scenario.sh HORDE SCENARIO CHECKER
# Skips (exit 77) only when no X server can be started here.
set -u
horde=$1 scenario=$2 checker=$3
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: no X server can be started: Xvfb is not installed (scripts/setup.sh installs xvfb)"
  exit 77
fi
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "SKIP: no X server can be started: Xvfb did not come up"
  tail -n 5 "$work/xvfb.log"
  exit 77
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
mkdir -p "$work/data" "$work/shots"
cp "$scenario" "$work/shots/scenario.txt"
# The display stack (D-Bus, Mesa) keeps allocations for the life of the process, which the
# sanitizer build would report as leaks at exit; the game's own leaks are checked by the
# headless runs of the same screens.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Screenshot paths in the scenario are relative: they land in the shots folder.
(cd "$work/shots" && "$horde" --offline --seed 1 --data-dir "$work/data" --script scenario.txt) \
  >"$work/out.txt" 2>"$work/stderr.txt"
status=$?
cat "$work/out.txt"
if [ $status -ne 0 ]; then
  echo "horde exited with $status; its log:" >&2
  tail -n 30 "$work/stderr.txt" >&2
  exit 1
fi
if grep -q "no window; running the scenario without it" "$work/stderr.txt"; then
  echo "horde opened no window on $DISPLAY:" >&2
  tail -n 10 "$work/stderr.txt" >&2
  exit 1
fi
python3 "$checker" "$work/shots" || {
  # Keep the pictures of a failed run for a look.
  keep=${HORDE_SHOTS_DIR:-/tmp/horde-window-shots}
  mkdir -p "$keep" && cp "$work"/shots/*.png "$keep"/ 2>/dev/null
  echo "screenshots kept in $keep" >&2
  exit 1
}
