#!/usr/bin/env bash
# Builds the Debian package dist/tillora_<version>_<arch>.deb (amd64 on a PC).
#   scripts/package.sh                                   the build's default back-end
#   scripts/package.sh -DTILLORA_API_BASE=https://…/api  another default back-end (CMake settings)
# Builds only the program, incrementally, in its own folder (build-package/, or
# TILLORA_PACKAGE_BUILD_DIR), so the test build in build/ is left as it is. Install the result with
# `apt-get install ./dist/tillora_*.deb`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TILLORA_PACKAGE_BUILD_DIR:-$root/build-package}"
dist="$root/dist"

"$root/scripts/setup.sh"
# The runner pulls in everything the install rules take (the library, icons, changelog);
# installing then builds nothing more (no tests, no benchmarks).
TILLORA_BUILD_DIR="$build" TILLORA_TARGETS="tillora" "$root/scripts/build.sh" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@"

(cd "$build" && cpack -G DEB >/dev/null)
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
arch="$(dpkg --print-architecture)"
deb="tillora_${version}_${arch}.deb"
[ -f "$build/$deb" ] || { echo "cpack wrote no $deb" >&2; exit 1; }

mkdir -p "$dist"
# One package in dist/, so `apt-get install ./dist/tillora_*.deb` names exactly one file.
find "$dist" -maxdepth 1 -name 'tillora_*.deb' ! -name "$deb" -delete
mv -f "$build/$deb" "$dist/$deb"
# lintian, where installed, checks the package as Debian's archive would: an error stops here,
# warnings are shown.
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$dist/$deb"
fi
echo "$dist/$deb"
