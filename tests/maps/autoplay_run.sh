#!/bin/sh
# autoplay_run.sh HORDE LEVEL TEXT [EXTRA...]: a headless autoplay run of LEVEL on a fresh save
# must end and print TEXT in its summary line.
horde=$1 level=$2 text=$3
shift 3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
line=$("$horde" --headless --offline --seed 3 --data-dir "$data" --level "$level" --autoplay "$@" \
       2>"$data/stderr" | grep '^autoplay:')
echo "$line"
case "$line" in
  *"$text"*) exit 0 ;;
  *) echo "FAIL: the summary does not hold: $text"; tail -n 20 "$data/stderr"; exit 1 ;;
esac
