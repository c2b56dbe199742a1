#!/usr/bin/env bash
# Installs the build into a temporary folder (DESTDIR, prefix /usr, as the package does) and checks
# what lands there: exactly the expected files and nothing of tests/, bench/ or the demo back-end;
# no RPATH or RUNPATH into the build folder; the runner's libraries resolved from the staged tree;
# icons of the size their folder names; and the staged runner printing its version.
#   check_install.sh <build folder> <version> <app id>
set -euo pipefail
build="$(cd "$1" && pwd -P)"
version="$2"
id="$3"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
stage="$(cd "$stage" && pwd -P)"

fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

expected="$(sort <<EOF2
./usr/bin/tillora
./usr/lib/tillora/libtillora_app.so
./usr/lib/tillora/libtillora_runner.so
./usr/share/applications/$id.desktop
./usr/share/doc/tillora/changelog.gz
./usr/share/doc/tillora/copyright
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/48x48/apps/$id.png
./usr/share/metainfo/$id.metainfo.xml
EOF2
)"
actual="$(cd "$stage" && find . \( -type f -o -type l \) | sort)"
if [ "$actual" != "$expected" ]; then
  problem "installed files differ from the expected list:"
  diff <(echo "$expected") <(echo "$actual") >&2 || true
fi

runner="$stage/usr/bin/tillora"
library="$stage/usr/lib/tillora/libtillora_app.so"
runnerLibrary="$stage/usr/lib/tillora/libtillora_runner.so"
for f in "$runner" "$runnerLibrary" "$library"; do
  [ -f "$f" ] || continue
  while read -r path; do
    case "$path" in
      '$ORIGIN'*) ;;
      *) problem "$(basename "$f") searches libraries in $path (only \$ORIGIN-relative paths may ship)" ;;
    esac
    case "$path" in *"$build"*) problem "$(basename "$f") searches libraries in the build folder: $path" ;; esac
  done < <(readelf -d "$f" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p' | tr ':' '\n')
done
if [ -f "$runner" ]; then
  runpath="$(readelf -d "$runner" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')"
  [ "$runpath" = '$ORIGIN/../lib/tillora' ] || problem "the runner's RUNPATH is '$runpath', not '\$ORIGIN/../lib/tillora'"

  # The program loads the runner's library from ../lib/tillora, and that one the app library.
  resolved="$(env -u LD_LIBRARY_PATH ldd "$runnerLibrary" | sed -n 's/^\s*libtillora_app\.so => \(\S*\).*/\1/p')"
  if [ -z "$resolved" ] || [ ! -e "$resolved" ]; then
    problem "the staged runner library does not find libtillora_app.so ('${resolved:-not found}')"
  elif [ "$(realpath "$resolved")" != "$library" ]; then
    problem "the staged runner library loads $(realpath "$resolved"), not the staged $library"
  fi

  # Started without options, the program draws its start frame and then loads the runner from
  # ../lib/tillora; it runs until stopped.
  home="$(mktemp -d)"
  status=0
  started="$(env -u LD_LIBRARY_PATH -u QML_IMPORT_PATH -u TILLORA_API_BASE HOME="$home" XDG_DATA_HOME="$home/data" \
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" QT_QPA_PLATFORM=offscreen \
    timeout 4 "$runner" 2>&1)" || status=$?
  rm -rf "$home"
  [ "$status" = 124 ] || problem "the staged program started without options ended with $status: $started"
  case "$started" in *"cannot load the app"*) problem "the staged program did not load the app: $started" ;; esac

  answer="$(env -u LD_LIBRARY_PATH -u QML_IMPORT_PATH QT_QPA_PLATFORM=offscreen "$runner" --version 2>&1)" ||
    problem "the staged 'tillora --version' failed: $answer"
  [ "$answer" = "tillora $version" ] || problem "the staged 'tillora --version' printed '$answer', not 'tillora $version'"
fi

for size in 48 128 256; do
  icon="$stage/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || continue
  # PNG: the signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
  read -r signature < <(od -An -tx1 -N8 "$icon" | tr -d ' \n'; echo)
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$signature" = 89504e470d0a1a0a ] || problem "$icon is not a PNG"
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || problem "$icon is ${width}x${height}, not ${size}x${size}"
done

[ "$fail" = 0 ] && echo "install into a staged /usr: ok"
exit "$fail"
