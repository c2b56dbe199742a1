#!/usr/bin/env bash
# Builds and runs the benchmarks (not part of ctest).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TILLORA_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
for b in "$build"/bench/bench_*; do
  # the build folder keeps each benchmark's generated sources beside it (bench_*_autogen/)
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
