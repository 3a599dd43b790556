#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package: a Release build without tests (Qt 6 Widgets and a compiler are all
# it needs) with dpkg-buildflags' hardening, installed under /usr by CPack with its programs
# stripped, its Depends worked out from the binaries by dpkg-shlibdeps. Prints the package's
# path; install it with
#   apt-get install ./build-package/quillex_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${QUILLEX_PACKAGE_DIR:-$root/build-package}
"$root/scripts/install-deps.sh" build package >&2
# Debian's hardening flags, all of them (bindnow too), given outright: CMake reads CXXFLAGS and
# LDFLAGS from the environment only when it first makes the folder. CMake ignores CPPFLAGS, so
# _FORTIFY_SOURCE goes in with the compiler's flags.
flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$dir" -j"${QUILLEX_JOBS:-6}" >&2  # standard output carries only the path
rm -f "$dir"/quillex_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/quillex_*.deb
