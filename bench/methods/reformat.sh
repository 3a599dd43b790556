# SPDX-License-Identifier: GPL-3.0-or-later
# reformat: comma-delimited records through a layout file. The identity layout sends every field
# to its own position (numbers bare, the rest quoted); the formats layout upper-cases a name,
# merges three fields into a fixed text, formats the amount with "#,##0.00" and turns the date
# into yyyy-mm-dd with a mask. Miller's csv pass-through is the peer.
bench_cli reformat-identity "$DATA/records.csv" \
    "$CLI reformat --spec $root/bench/layouts/reformat-identity.asc SRC DST" \
    "mlr --csv cat SRC > DST"
bench_cli reformat-formats "$DATA/records.csv" \
    "$CLI reformat --spec $root/bench/layouts/reformat-formats.asc SRC DST" \
    "mlr --csv --implicit-csv-header --headerless-csv-output put '\$2 = toupper(\$2); \$4 = \$2 . \" \" . \$3 . \" of \" . \$4; \$5 = fmtnum(\$5, \"%.2lf\")' SRC > DST" \
    4.5
# Both quoting dialects on the same records.
bench_quoting reformat-identity "$DATA/records.csv" "$CLI reformat QUOTING --spec $root/bench/layouts/reformat-identity.asc SRC DST"
bench_quoting reformat-formats "$DATA/records.csv" "$CLI reformat QUOTING --spec $root/bench/layouts/reformat-formats.asc SRC DST"
# The same with a doubled quote in one record of eight ("Smith ""Jr."""): the standard dialect
# rebuilds those values instead of copying them from the line.
sed 's/, Jr\./ ""Jr.""/' "$DATA/records.csv" > "$OUT/records-doubled.csv"
bench_quoting 'reformat-identity-""' "$OUT/records-doubled.csv" "$CLI reformat QUOTING --spec $root/bench/layouts/reformat-identity.asc SRC DST"
rm -f "$OUT/records-doubled.csv"
# The same on 1, 2, 4 and 8 processors, with formats of every kind and with none.
bench_jobs reformat-formats "$DATA/records.csv" "$CLI reformat --spec $root/bench/layouts/reformat-formats.asc SRC DST"
bench_jobs reformat-identity "$DATA/records.csv" "$CLI reformat --spec $root/bench/layouts/reformat-identity.asc SRC DST"
