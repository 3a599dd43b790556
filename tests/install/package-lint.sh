#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package passes lintian with no error and no warning, and carries its documents.
#   package-lint.sh BUILD_DIR   packs that build with CPack first (the suite's own check)
#   package-lint.sh DEB         a package made by scripts/package.sh; its programs must also
#                               carry Debian's hardening (lintian gives that as information)
# Exits 77 (skipped) when lintian or dpkg-shlibdeps is not installed (install-deps.sh package).
set -euo pipefail
for tool in lintian dpkg-shlibdeps cpack; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ -d "$1" ]; then
    cpack --config "$1/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
        { cat "$tmp/cpack.log"; fail "cpack"; }
    deb=$(ls "$tmp"/quillex_*.deb)
    hardened=
else
    deb=$1
    hardened=yes
fi

# Information tags are shown too. A suite build is not made with dpkg-buildflags, so its
# hardening tags are expected; package.sh's package has none (and no other tag).
tags=$(lintian --fail-on none --display-info --pedantic "$deb" 2>"$tmp/lintian.err") ||
    { cat "$tmp/lintian.err"; fail "lintian did not run"; }
[ -z "$tags" ] || echo "$tags"
if grep -q '^[EW]: ' <<<"$tags"; then fail "lintian errors or warnings"; fi
if [ -n "$hardened" ] && grep -q ' hardening-' <<<"$tags"; then fail "hardening missing"; fi

dpkg-deb -x "$deb" "$tmp/root"
doc=$tmp/root/usr/share/doc/quillex
for f in copyright changelog.gz README.md.gz scale.md.gz; do
    [ -s "$doc/$f" ] || fail "not in the package: /usr/share/doc/quillex/$f"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$doc/copyright" || fail "copyright is not in the machine-readable format"
for program in quillex quillex-cli; do
    if file "$tmp/root/usr/bin/$program" | grep -q 'not stripped'; then fail "$program not stripped"; fi
done
echo "package OK: $(basename "$deb")"
