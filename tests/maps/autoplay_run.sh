#!/bin/sh
# autoplay_run.sh HORDE LEVEL PATTERN [EXTRA...]: a headless autoplay run of LEVEL on a fresh
# save must end and print a summary line matching PATTERN (an extended regular expression).
# The run's seed is 3, or AUTOPLAY_SEED.
horde=$1 level=$2 text=$3
shift 3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
line=$("$horde" --headless --offline --seed "${AUTOPLAY_SEED:-3}" --data-dir "$data" --level "$level" --autoplay "$@" \
       2>"$data/stderr" | grep '^autoplay:')
echo "$line"
if printf '%s\n' "$line" | grep -Eq -- "$text"; then exit 0; fi
echo "FAIL: the summary does not match: $text"
tail -n 20 "$data/stderr"
exit 1
