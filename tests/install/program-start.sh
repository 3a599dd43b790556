#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the desktop program starts from a shell: without a display it says so in one line (no
# abort, no core), an option it does not know is refused as quillex-cli refuses one, and Qt's
# own options pass, and --method names a quillex-cli method and a file.
set -uo pipefail
quillex=$1/quillex
failures=0
expect() {  # expect NAME STATUS STDERR -- COMMAND...
    local name=$1 status=$2 message=$3 err got
    shift 4
    err=$("$@" 2>&1 >/dev/null)
    got=$?
    if [ "$got" != "$status" ] || [ "$err" != "$message" ]; then
        echo "FAIL $name: status $got (want $status), stderr: $err"
        failures=$((failures + 1))
    fi
}
nodisplay="quillex: cannot open a display; set DISPLAY or use quillex-cli"
expect "no display at all" 2 "$nodisplay" -- \
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quillex"
expect "a display that is not there" 2 "$nodisplay" -- \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9999 "$quillex"
expect "an unknown option" 2 "quillex: unknown option '--bogus' (see: quillex --help)" -- \
    "$quillex" --bogus
expect "an unknown single-dash option" 2 "quillex: unknown option '-x' (see: quillex --help)" -- \
    "$quillex" -x
expect "a mistyped method" 2 "quillex: 'tab2cs' is not a method; did you mean 'tab2csv'?" -- \
    "$quillex" --method=tab2cs people.tsv
expect "a method far from any" 2 "quillex: unknown method 'zzz' (see: quillex --help)" -- \
    "$quillex" --method=zzz people.tsv
expect "a method with nothing to open" 2 \
    "quillex: --method needs a FILE to open (see: quillex --help)" -- "$quillex" --method=tab2csv
expect "Qt's options pass" 0 "" -- "$quillex" -platform offscreen -style fusion --version
exit $((failures > 0))
