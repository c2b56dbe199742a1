#!/usr/bin/env bash
# Measures what a newcomer waits for, on the committed HEAD of this clone:
#  1. a fresh clone built and tested by scripts/test.sh with an empty compiler cache: its CPU time
#     (user + system) and wall time;
#  2. a second fresh clone in another folder, built and tested the same way with the cache the
#     first one filled: the share of its compiled units that came from the cache.
#   scripts/build-times.sh                          the plain build
#   scripts/build-times.sh --sanitize               the sanitized build
#   scripts/build-times.sh --sanitize --ci-subset   the sanitized build of what CI runs sanitized
# Arguments go to scripts/test.sh; TILLORA_JOBS caps the jobs as there. The compiler cache and the
# build tools' result cache are folders of their own (the shared ones are not touched); everything
# is removed at the end unless TILLORA_KEEP=1.
# Exit code: non-zero when a build or a test run failed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/tillora-build-times.XXXXXX")"
cleanup() { if [ "${TILLORA_KEEP:-0}" != 1 ]; then rm -rf "$work"; fi; }
trap cleanup EXIT

export CCACHE_DIR="$work/ccache"
export TILLORA_TOOL_CACHE="$work/tool-cache"
mkdir -p "$CCACHE_DIR"
git clone -q "$root" "$work/first"
git clone -q "$root" "$work/second"
echo "measuring $(git -C "$root" rev-parse --short HEAD) in $work (scripts/test.sh $*)"

# counters of ccache's --print-stats that tell how each compile was served
counter() { ccache --print-stats | awk -v k="$1" '$1 == k { print $2 }'; }

status=0
run() {
  local name="$1"
  ccache -z >/dev/null
  if ! /usr/bin/time -f "%U %S %e" -o "$work/$name.time" "$work/$name/scripts/test.sh" "${@:2}" \
      >"$work/$name.log" 2>&1; then
    status=1
    echo "$name clone: build or tests FAILED (log: $work/$name.log; TILLORA_KEEP=1 keeps it)"
  fi
  local user sys wall direct pre miss
  read -r user sys wall <"$work/$name.time"
  direct="$(counter direct_cache_hit)"
  pre="$(counter preprocessed_cache_hit)"
  miss="$(counter cache_miss)"
  awk -v n="$name" -v u="$user" -v s="$sys" -v w="$wall" -v d="$direct" -v p="$pre" -v m="$miss" 'BEGIN {
    total = d + p + m
    printf "%s clone: CPU %.0f s (user %.0f + sys %.0f), wall %.0f s; compiles %d, from cache %d (%.1f %%)\n",
      n, u + s, u, s, w, total, d + p, total ? 100 * (d + p) / total : 0 }'
}
run first "$@"
run second "$@"
exit "$status"
