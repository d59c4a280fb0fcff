#!/bin/sh
# campaign.sh HORDE: the bot wins the 20-level campaign on Easy from a fresh save, without
# adverts, buying upgrades between runs. Prints the table.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$1" --headless --offline --seed 1 --data-dir "$data" --campaign 2>"$data/stderr"
code=$?
[ "$code" -eq 0 ] || { echo "FAIL: the campaign was not won (exit $code)"; tail -n 20 "$data/stderr"; exit 1; }
