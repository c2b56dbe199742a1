#!/usr/bin/env bash
# The build tools' result cache (cmake/ToolCache.pm) gives a stored result only while every file
# the tool read is unchanged: a stale moc or QML compiler output would build the app from code
# that no longer exists, without any error.
#   test_build_tool_cache.sh <cached moc wrapper> <QML compiler wrapper> <scratch folder in the build tree>
set -euo pipefail
moc="$1"
qml="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/cache"
export TILLORA_TOOL_CACHE="$work/cache"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# A stored result replaces its slot's file (a new inode); a hit leaves the file in place.
slots() { find "$work/cache" -type f -printf '%p %i\n' | sort; }

# moc: a header whose class takes a property from a macro of another header.
cat >"$work/extra.h" <<'EOF'
#define EXTRA_PROPERTY Q_PROPERTY(int extra READ extra)
EOF
cat >"$work/shelf.h" <<'EOF'
#include <QObject>
#include "extra.h"
class Shelf : public QObject {
    Q_OBJECT
    EXTRA_PROPERTY
public:
    int extra() const { return 1; }
};
EOF
runMoc() { rm -f "$work/moc_shelf.cpp" "$work/moc_shelf.cpp.d"; "$moc" --output-dep-file -I"$work" -o "$work/moc_shelf.cpp" "$work/shelf.h"; }

runMoc
first="$(cat "$work/moc_shelf.cpp")"
grep -q '"extra"' "$work/moc_shelf.cpp" || fail "moc did not see the property of the included header"
[ -n "$(slots)" ] || fail "the first moc run was not stored"
before="$(slots)"

runMoc
[ "$(cat "$work/moc_shelf.cpp")" = "$first" ] || fail "the stored moc result differs from moc's own"
[ -f "$work/moc_shelf.cpp.d" ] || fail "the stored result has no dependency file"
grep -q "$work/extra.h" "$work/moc_shelf.cpp.d" || fail "the restored dependency file does not name this folder's header"
[ "$(slots)" = "$before" ] || fail "an unchanged moc input was not served from the cache"

touch "$work/extra.h"
runMoc
[ "$(slots)" = "$before" ] || fail "a project header touched without a change made moc run again"

# Same size, another name: only the contents tell.
sed -i 's/int extra READ extra/int extrb READ extra/' "$work/extra.h"
runMoc
grep -q '"extrb"' "$work/moc_shelf.cpp" || fail "a changed included header gave the stale moc result"
[ "$(slots)" != "$before" ] || fail "the changed moc result was not stored"

# The QML compiler: a view, and a sibling view of the module it uses.
mkdir -p "$work/qml/Shop"
cat >"$work/qml/Shop/Price.qml" <<'EOF'
import QtQuick
Item { property int amount: 3 }
EOF
cat >"$work/qml/Shop/Till.qml" <<'EOF'
import QtQuick
Item { Price { id: price } property int total: price.amount * 2 }
EOF
printf 'module Shop\nTill 1.0 Till.qml\nPrice 1.0 Price.qml\n' >"$work/qml/Shop/qmldir"
cat >"$work/shop.qrc" <<EOF
<RCC>
  <qresource prefix="/qt/qml/Shop/">
    <file alias="Till.qml">$work/qml/Shop/Till.qml</file>
    <file alias="Price.qml">$work/qml/Shop/Price.qml</file>
    <file alias="qmldir">$work/qml/Shop/qmldir</file>
  </qresource>
</RCC>
EOF
runQml() {
  rm -f "$work/Till_qml.cpp"
  "$qml" --bare --resource-path /qt/qml/Shop/Till.qml -i "$work/qml/Shop/qmldir" \
    --resource "$work/shop.qrc" -o "$work/Till_qml.cpp" "$work/qml/Shop/Till.qml"
}
runQml
compiled="$(cat "$work/Till_qml.cpp")"
before="$(slots)"
runQml
[ "$(cat "$work/Till_qml.cpp")" = "$compiled" ] || fail "the stored QML result differs from the compiler's own"
[ "$(slots)" = "$before" ] || fail "an unchanged view was not served from the cache"
sed -i 's/property int amount: 3/property real amount: 3/' "$work/qml/Shop/Price.qml"
runQml
[ "$(slots)" != "$before" ] || fail "a changed sibling view gave the stale QML result"

rm -rf "$work"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
