#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite. Exit code = test result.
#   scripts/test.sh               the plain build in build/
#   scripts/test.sh --sanitize    a second build in build-asan/ with AddressSanitizer and
#                                 UndefinedBehaviorSanitizer; any report fails its test
#   scripts/test.sh --sanitize --ci-subset
#                                 the same, building and running only the tests listed in
#                                 tests/sanitized-in-ci.txt (what CI runs sanitized)
# Further arguments go to ctest (e.g. -R test_http_client).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

sanitize=0
subset=()
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
  if [ "${1:-}" = "--ci-subset" ]; then
    shift
    mapfile -t subset < <(grep -v -e '^#' -e '^[[:space:]]*$' "$root/tests/sanitized-in-ci.txt")
  fi
fi

"$root/scripts/setup.sh"

# Tests always build against the default (https) base; the demo base is run.sh's business.
configure=(-DTILLORA_API_BASE=https://shop.example/api)
if [ "$sanitize" = 1 ]; then
  build="$root/build-asan"
  flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
  configure+=(
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    "-DCMAKE_CXX_FLAGS=$flags"
    "-DCMAKE_EXE_LINKER_FLAGS=$flags"
    "-DCMAKE_SHARED_LINKER_FLAGS=$flags"
    "-DCMAKE_MODULE_LINKER_FLAGS=$flags"
  )
  # intercept_tls_get_addr=0: this compiler's leak checker guesses where a library's thread-local
  # block starts from a header the C library no longer writes, and when a block happens to sit 16
  # bytes past a page boundary it reads the allocator's own bytes there as a range to scan and
  # crashes at exit ("LeakSanitizer has encountered a fatal error"; a few runs in a hundred of a
  # test that loads the picture plugins). Without the interception those blocks are still found,
  # as heap blocks the thread's own data points to, so no leak goes unseen.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
  export UBSAN_OPTIONS=print_stacktrace=1
  # One-time allocations of system libraries the app cannot free (each entry says why).
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizer-suppressions.txt:print_suppressions=0"
else
  build="${TILLORA_BUILD_DIR:-$root/build}"
fi

export QT_QPA_PLATFORM=offscreen
if [ ${#subset[@]} -gt 0 ]; then
  TILLORA_BUILD_DIR="$build" TILLORA_TARGETS="${subset[*]}" "$root/scripts/build.sh" "${configure[@]}"
  pattern="^($(IFS='|'; echo "${subset[*]}"))\$"
  ctest --test-dir "$build" --output-on-failure --parallel "${TILLORA_JOBS:-$(nproc)}" -R "$pattern" "$@"
  exit
fi

TILLORA_BUILD_DIR="$build" "$root/scripts/build.sh" "${configure[@]}"
ctest --test-dir "$build" --output-on-failure --parallel "${TILLORA_JOBS:-$(nproc)}" "$@"
