# SPDX-License-Identifier: GPL-3.0-or-later
# tab2csv: every field quoted; the awk peer does the same with gsub.
bench_cli tab2csv "$DATA/records.tab" \
    "$CLI tab2csv SRC DST" \
    "mawk 'BEGIN{ORS=\"\\r\\n\"} {sub(/\\r\$/,\"\"); sub(/\\t\$/,\"\"); gsub(/\\t/,\"\\\",\\\"\"); print \"\\\"\" \$0 \"\\\"\"}' SRC > DST"
bench_window tab2csv Tabform "$DATA/records.tab" "$CLI tab2csv SRC DST"
# Both quoting dialects on the same records.
bench_quoting tab2csv "$DATA/records.tab" "$CLI tab2csv QUOTING SRC DST"
# The same on 1, 2, 4 and 8 processors.
bench_jobs tab2csv "$DATA/records.tab" "$CLI tab2csv SRC DST"
