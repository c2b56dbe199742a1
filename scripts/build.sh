#!/usr/bin/env bash
# Configures (CMake + Ninja, ccache when present) and builds into build/.
# Extra arguments go to CMake's configure step, e.g. -DTILLORA_API_BASE=https://shop.example/api
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TILLORA_BUILD_DIR:-$root/build}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  # The cache lives outside the clone, and is shared by clones in other folders.
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  export CCACHE_BASEDIR="$root"
  export CCACHE_NOHASHDIR=true
  # The tests' compile flags name their source folder (Qt's test library adds it for QFINDTESTDATA,
  # which no test uses): left out of the hash, a clone in another folder hits the cache.
  export CCACHE_IGNOREOPTIONS="-DQT_TESTCASE_SOURCEDIR=*"
  # Room for both builds (plain and sanitized): ccache's default 5 GB holds only about one, so
  # the second build evicted the first and every CI run compiled both again.
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-15G}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" "$@" >/dev/null
# AUTOMOC in CMake 3.25 can miss headers of a folder added since the last build; when a
# target's autogen settings changed at this configure, make it run again.
find "$build" -path '*_autogen.dir/AutogenInfo.json' 2>/dev/null | while read -r info; do
  target_dir="$(dirname "$(dirname "$(dirname "$info")")")"
  name="$(basename "$(dirname "$info")" .dir)"
  stamp="$target_dir/$name/timestamp"
  if [ -f "$stamp" ] && [ "$info" -nt "$stamp" ]; then rm -f "$stamp"; fi
done
# TILLORA_JOBS caps the compile jobs (several builds side by side on one machine);
# TILLORA_TARGETS (names separated by spaces) builds only those targets.
targets=()
for target in ${TILLORA_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" --parallel "${TILLORA_JOBS:-$(nproc)}" "${targets[@]}"
