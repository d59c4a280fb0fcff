#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the game's own code (engine, game,
# content, app), compiled as the default preset compiles it (its compile_commands.json).
# Any finding fails the run.
#
#   scripts/tidy.sh               every source file
#   scripts/tidy.sh --changed REF the sources changed since REF (a header's change re-checks
#                                 the sources beside it)
#   scripts/tidy.sh FILE...       the given sources
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/default/compile_commands.json ]; then
  cmake --preset default >/dev/null
fi
files=()
if [ "${1:-}" = "--changed" ]; then
  ref=${2:?usage: scripts/tidy.sh --changed REF}
  while read -r f; do
    case $f in
      *.cpp) [ -f "$f" ] && files+=("$f") ;;
      *.h) [ -f "${f%.h}.cpp" ] && files+=("${f%.h}.cpp") ;;
    esac
  done < <(git diff --name-only "$ref" -- engine game content app | sort -u)
  if [ ${#files[@]} -eq 0 ]; then
    echo "tidy: no changed sources"
    exit 0
  fi
elif [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- engine game content app | grep -E '\.cpp$')
fi
# Built sources only: a folder's file that no target compiles has no command line.
status=0
printf '%s\n' "${files[@]}" | sort -u |
  xargs -P "${TIDY_JOBS:-$(nproc)}" -n 4 clang-tidy -p build/default --quiet 2>/dev/null \
    >build/tidy.log || status=1
if [ -s build/tidy.log ]; then
  grep -E '(warning|error):' build/tidy.log || true
fi
if [ "$status" -ne 0 ]; then
  echo "tidy: findings above (full output in build/tidy.log)"
  exit 1
fi
echo "tidy: clean (${#files[@]} files)"
