// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/DelimitedFields.h"

namespace quillex::sniff {
namespace {

// A record may go on over this many lines; past that an odd quote is data, not a field.
constexpr std::size_t kMaxJoinedLines = 20;

// Takes the quotes from left to right, each pair giving one: four in a row become two, and so do
// three, the last one having no partner.
void collapseQuotes(std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        out.push_back(value[i]);
        if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"') ++i;
    }
    value = std::move(out);
}

}  // namespace

FieldScan scanFields(std::string_view record, std::string_view delimiter,
                     std::vector<std::string>* values, bool collapse) {
    FieldScan scan;
    if (values) values->clear();
    const std::size_t n = record.size(), d = delimiter.size();
    std::size_t i = 0;
    // A field is counted before its end is looked for, so an empty record has one field and "a,"
    // has two, the second empty.
    while (true) {
        ++scan.fields;
        if (i < n && record[i] == '"') {
            std::size_t k = i + 1;
            bool closed = false;
            while (true) {
                k = record.find('"', k);
                if (k == std::string_view::npos) break;
                // Pairs are tested before the closing quote: in "a"",b" the quotes after a are
                // skipped together, so the comma behind them does not end the field.
                if (k + 1 < n && record[k + 1] == '"') {
                    scan.doubledQuote = true;
                    k += 2;
                    continue;
                }
                if (k + 1 == n || record.compare(k + 1, d, delimiter) == 0) {
                    closed = true;
                    break;
                }
                ++k;  // a quote inside the value, followed by other text
            }
            // The unfinished field is kept with its opening quote and is not counted in
            // quotedFields; joinRecords relies on open to add another line.
            if (!closed) {
                scan.open = true;
                if (values) values->emplace_back(record.substr(i));
                return scan;
            }
            ++scan.quotedFields;
            const std::string_view value = record.substr(i + 1, k - i - 1);
            if (value.find(delimiter) != std::string_view::npos) scan.quotedDelimiter = true;
            if (values) {
                values->emplace_back(value);
                if (collapse) collapseQuotes(values->back());
            }
            if (k + 1 == n) return scan;
            i = k + 1 + d;
            continue;
        }
        // An empty delimiter would be found at i itself and the loop would not move on, so the
        // rest of the record is taken as one field.
        const std::size_t next = d == 0 ? std::string_view::npos : record.find(delimiter, i);
        if (next == std::string_view::npos) {
            if (values) values->emplace_back(record.substr(std::min(i, n)));
            return scan;
        }
        if (values) values->emplace_back(record.substr(i, next - i));
        i = next + d;
    }
}

std::vector<std::string> joinRecords(const std::vector<std::string_view>& lines,
                                     std::string_view delimiter) {
    std::vector<std::string> records;
    records.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string record(lines[i]);
        std::size_t joined = 1;
        // A record without a quote cannot be open, so the cheap search spares most plain lines the
        // scan. The lines a,"b and c",d become one record of three fields, with a newline inside
        // the second.
        while (i + joined < lines.size() && joined < kMaxJoinedLines &&
               record.find('"') != std::string::npos && scanFields(record, delimiter).open) {
            record.append("\n").append(lines[i + joined]);
            ++joined;
        }
        // A quote that never closes is a character of its line.
        if (joined > 1 && scanFields(record, delimiter).open) {
            // Only the first line is given back as a record; the lines tried after it are looked
            // at again, each as a possible start.
            record = std::string(lines[i]);
            joined = 1;
        }
        // The loop's own ++i steps over the first line, so only the added ones are skipped here.
        i += joined - 1;
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace quillex::sniff
