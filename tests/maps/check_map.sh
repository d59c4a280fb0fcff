#!/bin/sh
# check_map.sh HORDE FILE CODE TEXT: `HORDE --check-map FILE` must exit with CODE and print TEXT.
out=$("$1" --check-map "$2" 2>&1)
code=$?
echo "$out"
[ "$code" -eq "$3" ] || { echo "FAIL: exit code $code, expected $3"; exit 1; }
case "$out" in
  *"$4"*) exit 0 ;;
  *) echo "FAIL: the output does not hold: $4"; exit 1 ;;
esac
