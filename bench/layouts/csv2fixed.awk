# Peer of csv2fixed with bench/layouts/csv2fixed.txt: quoted fields split with index/substr,
# fitted with printf (the precision cuts a longer field to its width).
function split_csv(line, f,    n, p) {
    n = 0
    while (line != "") {
        if (substr(line, 1, 1) == "\"") {
            p = index(line, "\",")
            if (p) { f[++n] = substr(line, 2, p - 2); line = substr(line, p + 2) }
            else { f[++n] = substr(line, 2, length(line) - 2); line = "" }
        } else {
            p = index(line, ",")
            if (p) { f[++n] = substr(line, 1, p - 1); line = substr(line, p + 1) }
            else { f[++n] = line; line = "" }
        }
    }
    return n
}
{
    sub(/\r$/, "")
    split_csv($0, f)
    printf "%-8.8s%-10.10s%-10.10s%-12.12s%13.13s%-10.10s\r\n", f[1], f[2], f[3], f[4], f[5], f[6]
}
