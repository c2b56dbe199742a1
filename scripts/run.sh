#!/usr/bin/env bash
# Builds and starts Tillora.
#   scripts/run.sh               starts the demo back-end on a free loopback port and the app on it
#   scripts/run.sh --api URL     the app against another back-end (https, or http on loopback)
# Ctrl+C stops both. The back-end is the app's run-time --api flag: nothing is reconfigured, so
# a second run rebuilds nothing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TILLORA_BUILD_DIR:-$root/build}"

api=""
while [ $# -gt 0 ]; do
  case "$1" in
    --api) api="${2:?--api needs an address}"; shift 2 ;;
    --api=*) api="${1#--api=}"; shift ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh"
"$root/scripts/build.sh"

backend_pid=""
cleanup() {
  if [ -n "$backend_pid" ]; then kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT INT TERM

if [ -z "$api" ]; then
  out="$(mktemp)"
  "$build/tests/support/tillora-demo-backend" >"$out" &
  backend_pid=$!
  for _ in $(seq 1 100); do
    api="$(head -n 1 "$out" 2>/dev/null || true)"
    [ -n "$api" ] && break
    sleep 0.1
  done
  [ -n "$api" ] || { echo "the demo back-end did not start" >&2; exit 1; }
  sed -n '2,4p' "$out"
  echo "Demo back-end: $api"
fi

"$build/runner/tillora" --api "$api"
