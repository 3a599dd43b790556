# SPDX-License-Identifier: GPL-3.0-or-later
# A run that converts a one-byte character set (decoding the source, encoding the destination)
# against the same run without conversion: held to at most 1.5 times its time, on the ASCII
# records and on the same records with a letter outside ASCII in each (the dense case, where
# every record takes the tables' slow path at least once).
kEncodingGoal=1.5
bench_encoding() {
    local name=$1 src=$2 plain converting t_plain t_converting
    plain=$(subst "${3//ENCODING/}" "$src")
    converting=$(subst "${3//ENCODING/$4}" "$src")
    t_plain=$(best_time "$plain")
    t_converting=$(best_time "$converting")
    awk -v n="$name" -v p="$t_plain" -v c="$t_converting" -v g="$kEncodingGoal" 'BEGIN{
        r = (p>0 ? int(c/p*100+0.5)/100 : 0)
        printf "%-22s as is %.3f s, converted %.3f s, converted/as is %.2f (goal <=%s)%s\n", n,
               p, c, r, g, (r>g ? "  MISSED" : "") }'
}
bench_encoding tab2csv-latin1 "$DATA/records.tab" "$CLI tab2csv ENCODING SRC DST" \
    "--encoding=ISO-8859-1 --output-encoding=WINDOWS-1252"
bench_encoding misc2csv-cp1252 "$DATA/records.tab" "$CLI misc2csv --delimiter=Tab ENCODING SRC DST" \
    "--encoding=WINDOWS-1252"
# Latin-1 0xC4 (Ä) at the start of each record's second field.
LC_ALL=C sed 's/\t/\t\xc4/' "$DATA/records.tab" >"$OUT/dense.tab"
bench_encoding tab2csv-latin1-dense "$OUT/dense.tab" "$CLI tab2csv ENCODING SRC DST" \
    "--encoding=ISO-8859-1 --output-encoding=WINDOWS-1252"
bench_encoding misc2csv-cp1252-dense "$OUT/dense.tab" \
    "$CLI misc2csv --delimiter=Tab ENCODING SRC DST" "--encoding=WINDOWS-1252"
