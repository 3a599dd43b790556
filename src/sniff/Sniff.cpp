// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/Sniff.h"

#include <algorithm>
#include <map>

#include "core/Text.h"
#include "sniff/DelimitedFields.h"
#include "sniff/DelimiterGuess.h"
#include "sniff/Encoding.h"
#include "sniff/FixedColumns.h"
#include "sniff/Header.h"
#include "sniff/Lines.h"
#include "sniff/ValueKinds.h"

namespace quillex::sniff {
namespace {

// Works out how a sample of text is laid out and describes its fields. sniffBytes decodes the
// bytes, cuts them into lines, or into equal lengths where there are no line ends, and gives the
// same lines to the delimiter guess and the column guess. The thresholds here and the tie rules
// then pick one kind, and the matching describe step fills the shared Result. Close calls are
// noted in nearChoices.
constexpr double kDelimited = 0.8;  // share of records with the usual field count
constexpr double kFixedMisfits = 0.1;
constexpr std::size_t kHeaderRows = 200;

// Lines holding a run of spaces inside: padding of fixed-width columns.
double paddedShare(const std::vector<std::string_view>& lines) {
    std::size_t padded = 0, all = 0;
    for (std::string_view l : lines) {
        const std::string_view t = core::trimSpaces(l);
        if (t.empty()) continue;
        ++all;
        padded += t.find("  ") != std::string_view::npos;
    }
    // Blank lines count on neither side, and a sample of nothing else gives 0 instead of a
    // division by zero.
    return all ? double(padded) / double(all) : 0;
}

void describeDelimited(const std::vector<std::string_view>& lines, const DelimiterGuess& guess,
                       Result& result) {
    result.kind = guess.delimiter == "," ? Kind::CommaDelimited : Kind::Delimited;
    result.delimiter = guess.delimiter;
    result.fields = guess.fields;
    const std::vector<std::string> records = joinRecords(lines, guess.delimiter);
    bool quoted = false, doubled = false;
    for (const std::string& r : records) {
        const FieldScan scan = scanFields(r, guess.delimiter);
        quoted = quoted || scan.quotedFields > 0;
        doubled = doubled || scan.doubledQuote;
        result.quotedDelimiter = result.quotedDelimiter || scan.quotedDelimiter;
    }
    // Quoting is settled over the whole sample before values are taken out, because one doubled
    // quote in a late record changes how the earlier ones are read.
    result.quoting = !quoted ? Quoting::None : doubled ? Quoting::Standard : Quoting::Classic;

    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> values;
    for (const std::string& r : records) {
        if (core::trimSpaces(r).empty()) continue;
        scanFields(r, guess.delimiter, &values, result.quoting == Quoting::Standard);
        ++result.records;
        if (values.size() != guess.fields) ++result.misfits;
        rows.push_back(values);
    }
    std::vector<std::vector<std::string>> head;
    for (std::size_t i = 0; i < rows.size() && i < kHeaderRows; ++i) {
        head.emplace_back();
        for (const std::string& v : rows[i]) head.back().emplace_back(core::trimSpaces(v));
    }
    // The header test gets trimmed copies; rows keeps its spaces, since the widths below are
    // measured from the values as they stand.
    result.headerLines = firstRowIsHeader(head) ? 1 : 0;
    // A layout row for every field any record has: csv2fixed stops at a record with more.
    std::vector<KindCount> kinds;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Both vectors grow together so that kinds[f] exists for each shape, which needs
        // fieldShapes to be empty on entry. With three usual fields and one record of four, fields
        // stays 3 but there are four shapes.
        if (rows[r].size() > result.fieldShapes.size()) {
            result.fieldShapes.resize(rows[r].size());
            kinds.resize(rows[r].size());
        }
        for (std::size_t f = 0; f < rows[r].size(); ++f) {
            Field& shape = result.fieldShapes[f];
            shape.width = std::max(shape.width, rows[r][f].size());
            // The header counts towards the width but not the kind: "Amount" over "12.50" gives
            // width 6 and still a number column.
            if (r >= result.headerLines) kinds[f].add(core::trimSpaces(rows[r][f]));
        }
    }
    for (std::size_t f = 0; f < kinds.size(); ++f) result.fieldShapes[f].kind = kinds[f].kind();
}

void describeFixed(const FixedGuess& fixed, Result& result) {
    result.kind = Kind::FixedWidth;
    result.columns = fixed.columns;
    result.fields = fixed.columns.size();
    result.headerLines = fixed.headerLines;
    // Header lines are added back so that records includes them, as it does for delimited sources:
    // 2 header lines and 98 records give 100.
    result.records = fixed.records + fixed.headerLines;
    result.misfits = fixed.misfits;
}

std::string quotedForMessage(std::string_view delimiter) {
    std::string text(1, '\'');
    text += delimiterText(delimiter);
    text += '\'';
    return text;
}

}  // namespace

Sniffed sniffBytes(std::string_view bytes, const SniffOptions& options) {
    Sniffed sniffed;
    Result& result = sniffed.result;
    if (bytes.empty()) {
        sniffed.problem = "the source is empty";
        return sniffed;
    }
    result.encoding = detectEncoding(bytes, options.wholeSource);
    // The lines below are views into this string, so it must stay alive and unchanged until the
    // result is filled.
    const std::string text = workingText(bytes, result.encoding);
    if (looksBinary(text)) {
        sniffed.problem = "the source is not text (it holds zero bytes)";
        return sniffed;
    }
    Lines split =
        splitLines(text, std::max<std::size_t>(options.maxRecords, 1), options.wholeSource);
    result.lineEnds = split.ends;
    std::vector<std::string_view> lines = std::move(split.lines);
    if (result.lineEnds == LineEnds::None && !lines.empty()) {
        const std::string_view all = lines.front();
        // The last piece may be short: 250 characters with a period of 80 give three records of 80
        // and one of 10.
        if (const std::size_t length = repeatingLength(all); length > 0 && length < all.size()) {
            result.recordLength = length;
            lines.clear();
            for (std::size_t at = 0; at < all.size() && lines.size() < options.maxRecords;
                 at += length)
                lines.push_back(all.substr(at, length));
        }
    }

    const DelimiterGuess delimited = guessDelimiter(lines);
    const FixedGuess fixed = guessColumns(lines);
    // Both tests may pass at once. With 50 records, fixed-width allows 5 misfits, while a
    // delimiter needs the usual field count in 80% of records.
    const bool delimitedFits = delimited.found && delimited.consistency >= kDelimited;
    const bool fixedFits =
        fixed.found() && double(fixed.misfits) <= kFixedMisfits * double(fixed.records);
    bool useFixed = fixedFits && !delimitedFits;
    if (delimitedFits && fixedFits) {
        if (delimited.aligned) {
            // A delimiter at the same places in every line is a separated table, unless it is
            // the slash of a date or the colon of a time.
            useFixed = delimited.insideValues;
        } else {
            // Unaligned delimiters leave both readings open, so padding decides: 3 of 10 non-blank
            // lines with a double space inside are enough for fixed-width.
            useFixed = paddedShare(lines) >= 0.3;
            std::string choice = useFixed ? "kind fixed-width over delimited by " : "";
            if (useFixed)
                choice += quotedForMessage(delimited.delimiter);
            else
                choice = "kind delimited over fixed-width";
            result.nearChoices.push_back(std::move(choice));
        }
    }
    if (useFixed) {
        describeFixed(fixed, result);
    } else if (delimitedFits && !(delimited.insideValues && delimited.aligned)) {
        describeDelimited(lines, delimited, result);
        if (!delimited.runnerUp.empty()) {
            std::string choice = "delimiter ";
            choice += quotedForMessage(delimited.delimiter);
            choice += " over ";
            choice += quotedForMessage(delimited.runnerUp);
            result.nearChoices.push_back(std::move(choice));
        }
    } else {
        // Also reached when a delimiter fits but is aligned and inside values, as the slashes of a
        // date are, and no columns fit.
        result.kind = Kind::OneFieldPerLine;
        result.fields = 1;
        for (std::string_view l : lines)
            if (!core::trimSpaces(l).empty()) ++result.records;
    }
    return sniffed;
}

}  // namespace quillex::sniff
