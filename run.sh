#!/usr/bin/env bash
# Builds the game and starts it: ./run.sh [horde options]. Without a display it runs headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset default >&2
cmake --build --preset default --target horde -j"$(nproc)" >&2  # stdout stays the game's
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  case " ${args[*]-} " in *" --headless "*) ;; *) args=(--headless "${args[@]}") ;; esac
fi
exec ./build/default/app/horde "${args[@]}"
