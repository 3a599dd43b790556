#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes examples/*/expected/ with build/quillex-cli: each example's command is run in a copy of
# its folder (QUILLEX_HOME there too), and every file it adds, and its standard output, is kept.
# Read the diff before committing: the tests take these files as the right answer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${QUILLEX_CLI:-$root/build/quillex-cli}
for example in "$root"/examples/*/; do
    [[ -f $example/command ]] || continue
    work=$(mktemp -d)
    rm -rf "$example/expected"
    cp -r "$example". "$work"
    read -ra args <"$example/command"
    (cd "$work" && QUILLEX_HOME=$work "$cli" "${args[@]}" >"$work/.stdout") || true
    mkdir -p "$example/expected"
    for file in "$work"/*; do
        [[ -e $example/$(basename "$file") ]] || cp "$file" "$example/expected/"
    done
    if [[ -s $work/.stdout ]]; then cp "$work/.stdout" "$example/expected/stdout"; fi
    rm -rf "$work"
done
