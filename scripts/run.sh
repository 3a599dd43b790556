#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the two programs (not the tests), and starts the desktop
# program. Arguments go to quillex.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build
QUILLEX_TARGETS="quillex quillex-cli" "$root/scripts/build.sh"
exec "${QUILLEX_BUILD_DIR:-$root/build}/quillex" "$@"
