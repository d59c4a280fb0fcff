#!/bin/sh
# determinism.sh HORDE LEVEL SECONDS: two autoplay runs with the same seed end in the same world
# (the summary line carries the world's hash and the scores).
horde=$1 level=$2 seconds=$3
run() {
  data=$(mktemp -d)
  "$horde" --headless --offline --seed 42 --data-dir "$data" --level "$level" --autoplay \
           --run-seconds "$seconds" 2>/dev/null | grep '^autoplay:'
  rm -rf "$data"
}
a=$(run)
b=$(run)
echo "first:  $a"
echo "second: $b"
[ -n "$a" ] || { echo "FAIL: no summary"; exit 1; }
[ "$a" = "$b" ] || { echo "FAIL: the two runs differ"; exit 1; }
