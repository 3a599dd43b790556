#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the man pages docs/man/quillex-cli.1 and docs/man/quillex.1 from the programs'
# own --help texts, with help2man (Debian's help2man package); run it after changing a help
# text or an option, and commit the pages. The build does not need help2man.
#   scripts/man-pages.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/quillex-cli
gui=$build/quillex
out=$root/docs/man
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Folders in the --version text are this machine's; the pages take only the number, and the
# copyright and licence lines that end it.
version=$("$cli" --version | head -1 | sed 's/.* //')
copyright=$(printf '[COPYRIGHT]\n'
            "$cli" --version | sed -n '/^Copyright /,$p' | sed 's/-/\\-/g; s/(C)/\\(co/; 1!s/^/.br\n/')

# One method's --help as roff: the usage line, the description, its options as a list.
method_roff() {
    "$cli" "$1" --help | awk -v method="$1" '
        function roff(text) {
            gsub(/\\/, "\\e", text); gsub(/-/, "\\-", text)
            if (text ~ /^[.'"'"']/) text = "\\&" text
            return text
        }
        NR == 1 {
            sub(/^Usage: /, "")
            print ".SS \"" method "\""; print ".B " roff($0); next
        }
        NR == 2 && sub(/^   or: /, "") { print ".br"; print ".B " roff($0); print ".PP"; next }
        NR == 2 { print ".PP" }
        /^Options:$/ { options = 1; next }
        !options && /^$/ { print ".PP"; next }
        !options { print roff($0); next }
        /^ +-/ {
            line = $0; sub(/^ +/, "", line); names = line; help = ""
            if (match(line, /  +/)) { names = substr(line, 1, RSTART - 1); help = substr(line, RSTART + RLENGTH) }
            names = roff(names)
            gsub(/(\\-)+[a-zA-Z]([a-zA-Z]|\\-)*/, "\\fB&\\fR", names)
            print ".TP"; print names; if (help != "") print roff(help); next
        }
        { sub(/^ +/, ""); print roff($0) }'
}

{
    echo "[METHODS]"
    echo "Each method is a subcommand with its own options; every method also takes"
    echo "\\fB\\-h\\fR, \\fB\\-\\-help\\fR and \\fB\\-V\\fR, \\fB\\-\\-version\\fR."
    for method in $("$cli" --help | awk '/^Methods:$/ { on = 1; next } on && /^$/ { exit } on { print $1 }'); do
        method_roff "$method"
    done
    cat <<'ROFF'
[FILES]
.TP
.I ~/.local/share/quillex/WORKFILE.TXT
the default work file of \fBcombine\-files\fR for an installed copy
.TP
.I ~/.local/share/quillex/TEMP.TXT
the default destination of \fBreformat\fR for an installed copy
[=EXAMPLES]
Convert a tab-separated file:
.RS
.B quillex\-cli tab2csv people.tsv people.csv
.RE
.PP
Add a fixed-width ledger to an existing comma-delimited file:
.RS
.B quillex\-cli fixed2csv \-s layout.txt \-\-append ledger.txt ledger.csv
.RE
.PP
Join every three lines of a pipe into one record:
.RS
.B quillex\-cli combine\-records \-\-count=3 \- \- < labels.txt > records.csv
.RE
.PP
Convert a file in chunks side by side (docs/scale.md tells which methods allow it):
.RS
.B parallel \-q \-k \-\-pipe quillex\-cli tab2csv \- \- < big.tsv > big.csv
.RE
[SEE ALSO]
.BR quillex (1)
ROFF
    echo "$copyright"
} > "$work/cli.h2m"

cat > "$work/gui.h2m" <<ROFF
$copyright
[SEE ALSO]
.BR quillex\\-cli (1)
ROFF

help2man --no-info --no-discard-stderr --version-string="$version" --include="$work/cli.h2m" \
    --name="convert text data files between record layouts" --section=1 \
    --source="Quillex $version" "$cli" >"$out/quillex-cli.1"
help2man --no-info --version-string="$version" --include="$work/gui.h2m" \
    --name="desktop program that converts text data files between record layouts" \
    --section=1 --source="Quillex $version" "$gui" >"$out/quillex.1"
echo "Wrote $out/quillex-cli.1 and $out/quillex.1"
