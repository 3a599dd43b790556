#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (or $QUILLEX_BUILD_DIR) with Ninja: everything, or only the
# targets named in $QUILLEX_TARGETS. Extra arguments go to CMake; without them the build folder
# keeps the options it was configured with, so one folder serves every script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${QUILLEX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=${QUILLEX_BUILD_TYPE:-Release} "$@" >/dev/null
read -ra targets <<<"${QUILLEX_TARGETS:-}"
cmake --build "$dir" ${targets[@]+--target "${targets[@]}"}
