#!/usr/bin/env bash
# clang-tidy (.clang-tidy) over the game's sources, with the default build's compile commands.
#   scripts/tidy.sh [FILE...]      (no files: every .cpp of engine game content app)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/default/compile_commands.json ] || cmake --preset default >/dev/null
if [ $# -gt 0 ]; then files=("$@"); else
  mapfile -t files < <(git ls-files -- engine game content app | grep -E '\.cpp$')
fi
run-clang-tidy -quiet -p build/default -j"${TIDY_JOBS:-$(nproc)}" "${files[@]}" 2>/dev/null |
  grep -E 'warning:|error:' | sort -u > build/default/tidy.log || true
if [ -s build/default/tidy.log ]; then
  cat build/default/tidy.log
  echo "clang-tidy: $(wc -l < build/default/tidy.log) findings (build/default/tidy.log)"
  exit 1
fi
echo "clang-tidy: clean"
