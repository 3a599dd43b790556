# SPDX-License-Identifier: GPL-3.0-or-later
# reformat (window): the reformatter window's run against `quillex-cli reformat` on the same
# layout: reordered fields, upper and proper case, a merge text and a number pattern.
T=$'\t'
printf '%s\r\n' "1  x$T$T" "3  x$T${T}Upper Case" "2  x$T${T}Proper Case" \
    "$T[2] [3] of [4]$T" "5  x$T$T#,##0.00" "6  x$T$T" > "$OUT/reformat-window.asc"
bench_window reformat-window Asciiform "$DATA/records.csv" \
    "$CLI reformat --spec '$OUT/reformat-window.asc' SRC DST" "$OUT/reformat-window.asc"
