// SPDX-License-Identifier: GPL-3.0-or-later
// The layout files of the fixed-width converters, in all three syntaxes at once: each line
// against a plain reading of what the syntax accepts, the whole file against the lines read one
// by one (blank lines skipped but numbered, the table full at 201 rows), and the accepted rows
// written out again and read back unchanged.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PlainRules.h"
#include "convert/fixed/FixedLayoutFile.h"

namespace {

using quillex::convert::Align;
using quillex::convert::Layout;
using quillex::convert::LayoutReading;
using quillex::convert::LayoutRow;
using quillex::convert::LayoutSyntax;
using quillex::fuzz::MemoryFile;
using quillex::fuzz::trim;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number rule, read plainly: drop spaces, tabs and line feeds; &H / &O digits; otherwise the
// longest leading decimal number (a point with no digit on either side is no number).
double numberValue(std::string_view raw) {
    std::string s;
    for (char c : raw)
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    if (s.size() >= 2 && s[0] == '&' &&
        (s[1] == 'h' || s[1] == 'H' || s[1] == 'o' || s[1] == 'O')) {
        const int radix = (s[1] == 'h' || s[1] == 'H') ? 16 : 8;
        double value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const char c = s[i];
            int digit = -1;
            if (isDigit(c)) digit = c - '0';
            if (radix == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (radix == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0 || digit >= radix) break;
            value = value * radix + digit;
        }
        return value;
    }
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t intStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    bool anyDigit = i > intStart;
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        while (j < s.size() && isDigit(s[j])) ++j;
        if (anyDigit || j > i + 1) {
            anyDigit = true;
            i = j;
        }
    }
    if (!anyDigit) return 0;
    std::string number = s.substr(0, i);
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            number += 'e';
            number += s.substr(i + 1, j - i - 1);
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

// A count is a whole number of at least 1; widths stop at a million. Positions have no limit:
// past 2^48, longer than any line, they are held at 2^48, which selects the same.
constexpr double kMaxWidth = 1000000.0;
constexpr double kPositionCap = 281474976710656.0;
bool countOf(std::string_view text, std::size_t& count, double max) {
    const double value = numberValue(text);
    if (!(value >= 1 && value <= max && std::floor(value) == value)) return false;
    count = std::size_t(std::min(value, kPositionCap));
    return true;
}
constexpr double kMaxPosition = HUGE_VAL;

// A message: its text, then the line's number when it names one. Compared with the engine's
// without building a string: most lines of a fuzzed file are refused, and the allocations
// would cost more than the reading.
struct Message {
    const char* text = nullptr;  // none: the line is accepted
    int number = 0;              // 0: none
    bool empty() const { return text == nullptr; }
    bool matches(std::string_view got) const {
        if (!text) return got.empty();
        const std::string_view head(text);
        if (!got.starts_with(head)) return false;
        got.remove_prefix(head.size());
        if (number == 0) return got.empty();
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return got == std::string_view(digits, std::size_t(end - digits));
    }
    std::string str() const {
        if (!text) return {};
        return number ? std::string(text).append(std::to_string(number)) : std::string(text);
    }
};

Message numbered(const char* text, int number) {
    return {text, number};
}

const char* const kNoFlag = "A specification line does not have a L/R/Z flag.";
const char* const kBlank = "A specification line has a blank value.";

Message outputPart(std::string_view part, int number, LayoutRow& row) {
    const std::size_t comma = part.find(',');
    if (comma == std::string_view::npos) return numbered("Incorrect specifications line ", number);
    const std::string_view flag = trim(part.substr(comma + 1));
    if (flag == "L" || flag == "l")
        row.align = Align::Left;
    else if (flag == "R" || flag == "r")
        row.align = Align::Right;
    else if (flag == "Z" || flag == "z")
        row.align = Align::Zero;
    else
        return {kNoFlag};
    if (!countOf(part.substr(0, comma), row.width, kMaxWidth)) return {kBlank};
    return {};
}

Message referenceLine(std::string_view line, int number, LayoutSyntax syntax, LayoutRow& row) {
    row = {};
    if (syntax == LayoutSyntax::Extraction) {
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos ||
            !countOf(line.substr(0, comma), row.start, kMaxPosition) ||
            !countOf(line.substr(comma + 1), row.length, kMaxPosition))
            return numbered("Incorrect specifications line ", number);
        row.numeric = line.back() == 'N' || line.back() == 'n';
        return {};
    }
    if (syntax == LayoutSyntax::Layout) return outputPart(line, number, row);
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return numbered("Incorrect specification line ", number);
    const Message message = outputPart(trim(line.substr(0, bar)), number, row);
    if (!message.empty()) return message;
    const std::string_view source = trim(line.substr(bar + 1));
    const std::size_t comma = source.find(',');
    if (comma == std::string_view::npos)
        return numbered("Incorrect specifications in line ", number);
    if (!countOf(source.substr(0, comma), row.start, kMaxPosition) ||
        !countOf(source.substr(comma + 1), row.length, kMaxPosition))
        return numbered("Incorrect specification in line ", number);
    return {};
}

bool sameRow(const LayoutRow& a, const LayoutRow& b) {
    return a.start == b.start && a.length == b.length && a.numeric == b.numeric &&
           a.width == b.width && a.align == b.align;
}

// The row written out in the syntax; reading it back must give the same row.
std::string rowText(const LayoutRow& row, LayoutSyntax syntax) {
    std::string text;
    if (syntax == LayoutSyntax::Extraction) {
        text.append(std::to_string(row.start)).append(",").append(std::to_string(row.length));
        if (row.numeric) text.append(",N");
        return text;
    }
    text.append(std::to_string(row.width)).append(",").push_back(char(row.align));
    if (syntax == LayoutSyntax::Restructuring)
        text.append("|")
            .append(std::to_string(row.start))
            .append(",")
            .append(std::to_string(row.length));
    return text;
}

void checkSyntax(std::string_view input, const std::vector<std::string_view>& lines,
                 const std::string& path, LayoutSyntax syntax) {
    // The file read line by line with the engine's own line check, and each line against the
    // reference.
    std::string expected;
    std::vector<LayoutRow> rows;
    int number = 0;
    for (const std::string_view line : lines) {
        ++number;
        if (trim(line).empty()) continue;
        LayoutRow row, reference;
        const std::string message = quillex::convert::readLayoutLine(line, number, syntax, row);
        QUILLEX_FUZZ_CHECK(referenceLine(line, number, syntax, reference).matches(message));
        if (message.empty()) QUILLEX_FUZZ_CHECK(sameRow(row, reference));
        if (!expected.empty()) continue;
        if (rows.size() == Layout::kMaxRows)
            expected = syntax == LayoutSyntax::Extraction
                           ? numbered("Incorrect specifications line ", number).str()
                           : std::string(kNoFlag);
        else if (!message.empty())
            expected = message;
        else
            rows.push_back(row);
    }
    const LayoutReading reading = quillex::convert::readLayoutFile(path, syntax);
    QUILLEX_FUZZ_CHECK(reading.message == expected);
    if (!reading.ok()) return;
    QUILLEX_FUZZ_CHECK(reading.layout.rows.size() == rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        QUILLEX_FUZZ_CHECK(sameRow(reading.layout.rows[i], rows[i]));
    if (rows.empty()) return;

    // Written out again, with blank lines and every kind of line end between the rows.
    std::string written;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        written.append(rowText(rows[i], syntax));
        static const char* const kEnds[] = {"\r\n", "\n", "\r", "\r\n  \r\n", "\n\n"};
        written.append(kEnds[(i + input.size()) % 5]);
    }
    static MemoryFile again;
    again.assign(written);
    const LayoutReading back = quillex::convert::readLayoutFile(again.path(), syntax);
    QUILLEX_FUZZ_CHECK(back.ok());
    QUILLEX_FUZZ_CHECK(back.layout.rows.size() == rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        QUILLEX_FUZZ_CHECK(sameRow(back.layout.rows[i], rows[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = quillex::fuzz::bytesOf(data, size);
    static MemoryFile file;
    file.assign(input);
    const std::vector<std::string_view> lines = quillex::fuzz::plainLineTexts(input);
    for (const LayoutSyntax syntax :
         {LayoutSyntax::Extraction, LayoutSyntax::Layout, LayoutSyntax::Restructuring})
        checkSyntax(input, lines, file.path(), syntax);
    return 0;
}
