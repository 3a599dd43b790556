#!/usr/bin/env bash
# Builds the Debian package: a Release build without tests (Qt 6 Widgets and a compiler are all
# it needs), installed under /usr by CPack, its Depends worked out from the binaries by
# dpkg-shlibdeps. Prints the package's path; install it with
#   apt-get install ./build-package/quillex_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${QUILLEX_PACKAGE_DIR:-$root/build-package}
"$root/scripts/install-deps.sh" build package >&2
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" -j"${QUILLEX_JOBS:-6}" >&2  # standard output carries only the path
rm -f "$dir"/quillex_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/quillex_*.deb
