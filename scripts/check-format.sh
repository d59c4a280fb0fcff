#!/usr/bin/env bash
# Checks every tracked C++ file against .clang-format; --fix formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- engine game content app tests bench tools fuzz |
  grep -E '\.(cpp|h|hpp|cc)$' | grep -v node_modules)
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${files[@]}"
