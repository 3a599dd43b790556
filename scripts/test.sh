#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs the whole test suite.
# Extra arguments go to CMake, e.g. -DQUILLEX_SANITIZE=ON (with QUILLEX_BUILD_DIR set apart).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build test
"$root/scripts/build.sh" -DQUILLEX_WERROR=ON "$@"
cd "${QUILLEX_BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
