# SPDX-License-Identifier: GPL-3.0-or-later
# misc2csv: every delimiter turned into "," and the line quoted; the awk peer does the same with
# gsub. Once with "Tab" (one byte) and once with a two-byte delimiter on the same records.
bench_cli misc2csv "$DATA/records.tab" \
    "$CLI misc2csv --delimiter Tab SRC DST" \
    "mawk 'BEGIN{ORS=\"\\r\\n\"} {sub(/\\r\$/,\"\"); gsub(/\\t/,\"\\\",\\\"\"); print \"\\\"\" \$0 \"\\\"\"}' SRC > DST"
[ -s "$OUT/records.dd" ] || sed 's/\t/::/g' "$DATA/records.tab" > "$OUT/records.dd"
bench_cli misc2csv-:: "$OUT/records.dd" \
    "$CLI misc2csv --delimiter :: SRC DST" \
    "mawk 'BEGIN{ORS=\"\\r\\n\"} {sub(/\\r\$/,\"\"); gsub(/::/,\"\\\",\\\"\"); print \"\\\"\" \$0 \"\\\"\"}' SRC > DST"
rm -f "$OUT/records.dd"
bench_window misc2csv Misccon "$DATA/records.tab" "$CLI misc2csv --delimiter Tab SRC DST" Tab
# Both quoting dialects on the same records.
bench_quoting misc2csv "$DATA/records.tab" "$CLI misc2csv QUOTING --delimiter Tab SRC DST"
# The same on 1, 2, 4 and 8 processors.
bench_jobs misc2csv "$DATA/records.tab" "$CLI misc2csv --delimiter Tab SRC DST"
