#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds (in the same folder and with the same options as run.sh, so
# nothing is built twice), and runs the whole test suite. Extra arguments go to CMake, e.g.
# -DQUILLEX_WERROR=ON as CI does, or -DQUILLEX_SANITIZE=ON (with QUILLEX_BUILD_DIR set apart).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build test
"$root/scripts/build.sh" "$@"
cd "${QUILLEX_BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
