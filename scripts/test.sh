#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite. Exit code = test result.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TILLORA_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
# Tests always build against the default (https) base; the demo base is run.sh's business.
"$root/scripts/build.sh" -DTILLORA_API_BASE=https://shop.example/api

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "${TILLORA_JOBS:-$(nproc)}" "$@"
