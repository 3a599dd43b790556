# SPDX-License-Identifier: GPL-3.0-or-later
# combine-files: the whole file appended to the work file, then CR LF; the awk peer copies the
# lines (they end in CR LF already) and adds the CR LF. Once on the records, once on a file of
# exactly 1 GiB built from them by doubling (cut to size) and deleted afterwards.
bench_cli combine-files "$DATA/records.csv" \
    "$CLI combine-files --workfile DST SRC" \
    "mawk '{print} END{printf \"\\r\\n\"}' SRC >> DST"
big=$OUT/big.csv
cp "$DATA/records.csv" "$big"
while [ "$(stat -c %s "$big")" -lt $((1024 * 1024 * 1024)) ]; do
    cat "$big" "$big" > "$big.next" && mv "$big.next" "$big"
done
truncate -s 1G "$big"
bench_cli combine-files-1GiB "$big" \
    "$CLI combine-files --workfile DST SRC" \
    "mawk '{print} END{printf \"\\r\\n\"}' SRC >> DST"
rm -f "$big"
