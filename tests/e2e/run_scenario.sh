#!/usr/bin/env bash
# Runs one scenario headless in a fresh data folder and checks its output.
#   run_scenario.sh HORDE SCENARIO [EXPECT]
# EXPECT holds lines that must each appear in the output (as fixed strings); a line starting
# with "!" must not appear. Extra horde options may follow in HORDE_ARGS.
set -u
horde=$1 scenario=$2 expect=${3:-}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$("$horde" --headless --offline --seed 1 --data-dir "$data" ${HORDE_ARGS:-} --script "$scenario" 2>"$data/stderr")
status=$?
printf '%s\n' "$out"
if [ $status -ne 0 ]; then
  echo "horde exited with $status; its log:" >&2
  tail -n 40 "$data/stderr" >&2
  exit 1
fi
if [ -n "$expect" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    [ -z "$line" ] && continue
    case "$line" in
      \#*) continue ;;
      !*) if grep -qF -- "${line:1}" <<<"$out"; then echo "unexpected: ${line:1}" >&2; exit 1; fi ;;
      *) if ! grep -qF -- "$line" <<<"$out"; then echo "missing: $line" >&2; exit 1; fi ;;
    esac
  done <"$expect"
fi
