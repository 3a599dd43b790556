#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the screenshots in docs/ from examples/ with the real program under a virtual display
# (Xvfb and openbox), driven by xdotool; run it after a window changes and commit the PNGs.
#   scripts/screenshots.sh [BUILD_DIR]      (default: build; scripts/install-deps.sh screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/docs
work=$(mktemp -d)
display=:${QUILLEX_SCREENSHOT_DISPLAY:-97}
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x720x24 -nolisten tcp &
pids+=($!)
export DISPLAY=$display
# The display is up once a client can reach it.
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox &
pids+=($!)

# A fresh home: no remembered window places, the examples copied where the captions show them.
export QUILLEX_HOME=$work/home HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$QUILLEX_HOME"
cp -r "$root/examples" "$work/home/examples"
cp "$build/quillex.hlp" "$QUILLEX_HOME/" 2>/dev/null || true
cd "$work/home"

# Waits until a window whose name matches $1 is shown; prints its id.
window() {
    for _ in $(seq 200); do
        if id=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$id" ]; then
            echo "$id"
            return
        fi
        sleep 0.1
    done
    echo "screenshots.sh: no window named '$1'" >&2; xdotool search --onlyvisible --name . getwindowname %@ >&2 || true; cat "$work/quillex.log" >&2
    exit 1
}

# Types text into the focused field, replacing what it holds.
field() {
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$1"
}

# Lets the program draw what the last keys asked for before the picture is taken.
settle() { sleep "${1:-0.7}"; }

shot() {  # FILE [WINDOW]
    import -window "${2:-root}" "$work/shot.png"
    convert "$work/shot.png" -strip -colors 256 "PNG8:$out/$1"
    echo "wrote docs/$1"
}

"$build/quillex" >"$work/quillex.log" 2>&1 &
pids+=($!)
main=$(window '^Quillex')
xdotool windowsize "$main" 1000 700 windowmove "$main" 0 0
settle

# Tab-Separated to Comma-Delimited with its preview.
xdotool key --clearmodifiers alt+m t
settle
field examples/tab2csv/people.tsv
xdotool key Tab
field examples/tab2csv/people.csv
xdotool key F6
settle 1.5
shot main-window-preview.png
xdotool key F6 ctrl+F4
settle

# The reformatter, then the builder over it with the example typed in.
xdotool key --clearmodifiers alt+m r
settle 1.5
shot reformatter.png
xdotool key --clearmodifiers alt+m b
settle 1.5
while IFS= read -r line; do
    xdotool type --delay 5 "$line"
    xdotool key Return
done <examples/builder/people.txt
xdotool key ctrl+Home
settle
shot builder.png
