#!/usr/bin/env bash
# The desktop entry, the AppStream metainfo and the man pages pass their validators and render
# without warnings. Exits 77 (skipped) when a validator is not installed.
#   desktop-files.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
for tool in desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
out=$(desktop-file-validate "$source_dir/dist/org.quillex.Quillex.desktop" 2>&1)
[ -z "$out" ] || { echo "$out"; exit 1; }
appstreamcli validate --no-net --pedantic "$build/dist/org.quillex.Quillex.metainfo.xml"
for page in quillex.1 quillex-cli.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$source_dir/docs/man/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done
echo "desktop entry, metainfo and man pages OK"
