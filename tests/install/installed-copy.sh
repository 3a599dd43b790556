#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build under a fresh prefix and checks the installed copy: every file in its
# place, the help found in share/quillex, work files in ~/.local/share/quillex (nothing written
# beside the programs), and the bash completion answering from the subcommand table.
#   installed-copy.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
install_log=$(cmake --install "$build" --prefix "$prefix")
fail() { echo "FAIL: $*" >&2; exit 1; }

for f in bin/quillex bin/quillex-cli share/quillex/quillex.hlp \
         share/applications/org.quillex.Quillex.desktop \
         share/metainfo/org.quillex.Quillex.metainfo.xml share/mime/packages/org.quillex.Quillex.xml \
         share/icons/hicolor/scalable/apps/org.quillex.Quillex.svg \
         share/icons/hicolor/16x16/apps/org.quillex.Quillex.png \
         share/icons/hicolor/256x256/apps/org.quillex.Quillex.png \
         share/man/man1/quillex.1.gz share/man/man1/quillex-cli.1.gz \
         share/bash-completion/completions/quillex-cli share/zsh/site-functions/_quillex-cli \
         share/doc/quillex/copyright share/doc/quillex/changelog.gz \
         share/doc/quillex/README.md.gz share/doc/quillex/scale.md.gz; do
    [ -s "$prefix/$f" ] || fail "not installed: $f"
done
# A direct install (no DESTDIR) brings the prefix's type cache up to date itself.
if command -v update-mime-database >/dev/null; then
    grep -q '^60:text/x-quillex-layout:\*\.asc$' "$prefix/share/mime/globs2" ||
        fail "the type cache was not brought up to date"
fi
grep -q "version=\"$("$prefix/bin/quillex-cli" --version | head -1 | sed 's/.* //')\"" \
    "$prefix/share/metainfo/org.quillex.Quillex.metainfo.xml" || fail "metainfo version"
# One licence everywhere: the programs' --version, the metainfo and the copyright file.
license=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' \
    "$prefix/share/metainfo/org.quillex.Quillex.metainfo.xml")
[ "$license" = GPL-3.0-or-later ] || fail "metainfo licence: $license"
grep -qx "License: $license" "$prefix/share/doc/quillex/copyright" || fail "copyright licence"
for program in quillex quillex-cli; do
    QT_QPA_PLATFORM=offscreen "$prefix/bin/$program" --version | grep "^License $license: " >/dev/null ||
        fail "$program --version names no $license"
done
# The changelog's latest entry is this version, as the package and the metainfo give it.
zcat "$prefix/share/doc/quillex/changelog.gz" | head -1 |
    grep -qx "quillex ($("$prefix/bin/quillex-cli" --version | head -1 | sed 's/.* //')) .*" ||
    fail "changelog: $(zcat "$prefix/share/doc/quillex/changelog.gz" | head -1)"

# An ordinary user of the installed copy: no QUILLEX_HOME, a home of its own.
home=$tmp/home
mkdir -p "$home"
run() { env -u QUILLEX_HOME -u XDG_DATA_HOME HOME="$home" "$@"; }
run "$prefix/bin/quillex" --version | grep -x "Help file: $prefix/share/quillex/quillex.hlp" >/dev/null ||
    fail "quillex --version: $(run "$prefix/bin/quillex" --version)"
run "$prefix/bin/quillex-cli" --version | grep "): $home/.local/share/quillex/$" >/dev/null ||
    fail "quillex-cli --version: $(run "$prefix/bin/quillex-cli" --version)"
# Without HOME at all, the account's home folder.
account_home=$(getent passwd "$(id -u)" | cut -d: -f6)
env -i "$prefix/bin/quillex-cli" --version | grep "): $account_home/.local/share/quillex/$" >/dev/null ||
    fail "no HOME: $(env -i "$prefix/bin/quillex-cli" --version)"
printf 'one\r\n' >"$tmp/part.txt"
run "$prefix/bin/quillex-cli" combine-files "$tmp/part.txt"
[ "$(cat "$home/.local/share/quillex/WORKFILE.TXT")" = "$(printf 'one\r\n\r\n')" ] ||
    fail "WORKFILE.TXT not in ~/.local/share/quillex"
printf '1\t\t\r\n' >"$tmp/layout.asc"
printf 'a,b\r\n' >"$tmp/in.csv"
run "$prefix/bin/quillex-cli" reformat --spec "$tmp/layout.asc" "$tmp/in.csv"
[ -s "$home/.local/share/quillex/TEMP.TXT" ] || fail "TEMP.TXT not in ~/.local/share/quillex"
[ "$(ls "$prefix/bin")" = "$(printf 'quillex\nquillex-cli')" ] || fail "files written into bin"
# QUILLEX_HOME still wins.
mkdir -p "$tmp/qhome"
QUILLEX_HOME=$tmp/qhome HOME=$home "$prefix/bin/quillex-cli" combine-files "$tmp/part.txt"
[ -s "$tmp/qhome/WORKFILE.TXT" ] || fail "QUILLEX_HOME not used"

# The bash completion: methods, then a method's options, then file names.
complete_words() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
             _quillex_cli; printf "%s\n" "${COMPREPLY[@]}"' _ \
        "$prefix/share/bash-completion/completions/quillex-cli" "$@"
}
complete_words quillex-cli tab | grep -x tab2csv >/dev/null || fail "completion of methods"
complete_words quillex-cli combine-records --c | grep -x -- --count >/dev/null || fail "completion of options"
complete_words quillex-cli fixed2csv --spec "$tmp/lay" | grep -x "$tmp/layout.asc" >/dev/null ||
    fail "completion of a file value"
[ -z "$(complete_words quillex-cli misc2csv --delimiter '')" ] || fail "a text value offers files"
# A name with spaces is one completion, not one per word.
printf 'a\r\n' >"$tmp/my data file.tsv"
[ "$(complete_words quillex-cli tab2csv "$tmp/my")" = "$tmp/my data file.tsv" ] ||
    fail "a file name with spaces: $(complete_words quillex-cli tab2csv "$tmp/my")"
# Values from a fixed list, after a space or an "=", for a method's option and the tool's.
for words in "reformat --quoting ''" "tab2csv --quoting = ''" "misc2csv --quoting = st"; do
    eval "set -- $words"
    got=$(complete_words quillex-cli "$@" | tr '\n' ' ')
    want="classic standard "
    [ "${*: -1}" = st ] && want="standard "
    [ "$got" = "$want" ] || fail "values of --quoting ($words): $got"
done
[ "$(complete_words quillex-cli --completion '' | tr '\n' ' ')" = "bash zsh " ] ||
    fail "values of --completion"
# Character sets: the common names are offered, any other is still taken.
complete_words quillex-cli tab2csv --encoding WIN | grep -x WINDOWS-1252 >/dev/null ||
    fail "values of --encoding: $(complete_words quillex-cli tab2csv --encoding WIN)"
# zsh: site-functions under a prefix other than /usr; zsh does not search this one, so the
# install says which line to add.
grep -qF "fpath=($prefix/share/zsh/site-functions \$fpath)" <<<"$install_log" ||
    fail "no fpath line: $install_log"
if command -v zsh >/dev/null; then
    zsh -n "$prefix/share/zsh/site-functions/_quillex-cli" || fail "zsh completion syntax"
fi
echo "installed copy OK"
