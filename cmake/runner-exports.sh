#!/usr/bin/env bash
# Writes the linker version script of the runner's copy of the app library: it exports the
# symbols that the given objects and archives (the runner's, and the start-up benchmark's window)
# leave undefined, and nothing else. Those that other libraries define (Qt's) change nothing.
# Everything else is local to the library: the dynamic loader neither lists nor looks up the
# library's own symbols at each start, and its references to its own data are bound when it is
# linked. A call the runner makes into the library is listed by the next build, by itself.
#   runner-exports.sh <output map> <object or archive>...
set -euo pipefail
map="$1"
shift

{
    echo '{'
    echo '  global:'
    nm -u "$@" | awk 'NF == 2 && $1 == "U" { print "    " $2 ";" }' | sort -u
    echo '  local: *;'
    echo '};'
} >"$map.new"
# Rewritten only when it changes, so the library is not linked again for nothing.
if cmp -s "$map.new" "$map"; then rm -f "$map.new"; else mv "$map.new" "$map"; fi
