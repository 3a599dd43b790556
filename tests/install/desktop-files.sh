#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry, the AppStream metainfo and the man pages pass their validators and render
# without warnings; the layout type is well-formed and (where gio can say) names .asc layouts
# ahead of PGP's claim on *.asc, leaving real signatures theirs. Exits 77 (skipped) when a
# validator is not installed.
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
xmllint --noout "$source_dir/dist/org.quillex.Quillex.mime.xml" 2>/dev/null ||
    { command -v xmllint >/dev/null && { echo "the layout type is not well-formed"; exit 1; }; }
if command -v gio >/dev/null && command -v update-mime-database >/dev/null; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/mime/packages" "$tmp/files"
    cp "$source_dir/dist/org.quillex.Quillex.mime.xml" "$tmp/mime/packages/"
    update-mime-database "$tmp/mime" 2>/dev/null
    printf '1\t\tUpper Case\r\n\t\t\r\n\t\t\r\n' >"$tmp/files/people.asc"
    cp "$tmp/files/people.asc" "$tmp/files/people"  # no extension: by its content
    printf -- '-----BEGIN PGP SIGNATURE-----\n\n-----END PGP SIGNATURE-----\n' >"$tmp/files/sig.asc"
    for case in people.asc=text/x-quillex-layout people=text/x-quillex-layout \
                sig.asc=application/pgp-signature; do
        got=$(XDG_DATA_DIRS="$tmp:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" \
            gio info -a standard::content-type "$tmp/files/${case%%=*}" |
            sed -n 's/.*standard::content-type: //p')
        [ "$got" = "${case#*=}" ] || { echo "${case%%=*}: $got (want ${case#*=})"; exit 1; }
    done
fi
echo "desktop entry, metainfo and man pages OK"
