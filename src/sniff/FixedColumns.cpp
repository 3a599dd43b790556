#include "sniff/FixedColumns.h"

#include <algorithm>

#include "core/Text.h"
#include "sniff/Header.h"
#include "sniff/ValueKinds.h"

namespace quillex::sniff {
namespace {

constexpr std::size_t kWidest = 65536;  // longer lines are not fixed-width records
constexpr std::size_t kHeaderCandidates = 3;

using Rows = std::vector<std::string_view>;

enum class Class { Space, Digit, Letter, Other };

Class classAt(std::string_view row, std::size_t p) {
    if (p >= row.size()) return Class::Space;
    const char c = row[p];
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ') return Class::Space;
    if (c >= '0' && c <= '9') return Class::Digit;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || u >= 0x80) return Class::Letter;
    return Class::Other;
}

bool filled(std::string_view row, std::size_t p) {
    return classAt(row, p) != Class::Space;
}

// Digits against letters: a break between them cuts no value.
bool kindChange(std::string_view row, std::size_t p) {
    const Class a = classAt(row, p - 1), b = classAt(row, p);
    return (a == Class::Digit && b == Class::Letter) || (a == Class::Letter && b == Class::Digit);
}

std::size_t tolerance(std::size_t rows) {
    return rows / 100 + (rows >= 10 ? 1 : 0);
}

struct Break {
    std::size_t at;         // 0-based start of the column after it
    bool touching = false;  // no space between the columns
};

struct Breaks {
    std::vector<Break> breaks;
    std::size_t width = 0;  // one past the last position of the last column
};

// The runs of spaces shared by the rows; each becomes one break, placed so that no word of a
// header line is cut.
Breaks gapBreaks(const Rows& rows, const Rows& header) {
    Breaks found;
    std::size_t widest = 0;
    for (std::string_view r : rows) widest = std::max(widest, core::trimTrailingSpaces(r).size());
    widest = std::min(widest, kWidest);
    std::vector<std::size_t> spaces(widest, 0);
    for (std::string_view r : rows)
        for (std::size_t p = 0; p < widest; ++p) spaces[p] += !filled(r, p);
    const std::size_t all = rows.size(), tol = tolerance(all);
    const auto gap = [&](std::size_t p) { return all - spaces[p] <= tol; };
    found.width = widest;
    std::size_t p = 0;
    while (p < widest && gap(p)) ++p;  // leading spaces of every row belong to the first column
    while (p < widest) {
        if (!gap(p)) {
            ++p;
            continue;
        }
        std::size_t s = p;
        while (p < widest && gap(p)) ++p;
        std::size_t e = p - 1;
        if (p == widest) {
            // Only a few long lines reach past here: the records end at s.
            found.width = s;
            break;
        }
        // Where some rows cross the run, a value there is long, not malformed, if the rows
        // leave a stretch of it free: the break goes into that stretch.
        std::size_t strictEnd = e + 1;
        while (strictEnd > s && spaces[strictEnd - 1] != all) --strictEnd;
        if (strictEnd > s) {
            std::size_t strictStart = strictEnd - 1;
            while (strictStart > s && spaces[strictStart - 1] == all) --strictStart;
            s = strictStart;
            e = strictEnd - 1;
        }
        std::size_t at = e + 1;
        for (std::size_t b = e + 1; b >= s && b > 0; --b) {
            bool cuts = false;
            for (std::string_view h : header) cuts = cuts || (filled(h, b - 1) && filled(h, b));
            if (!cuts) {
                at = b;
                break;
            }
        }
        found.breaks.push_back({at, false});
    }
    return found;
}

// Right-aligned digits against left-aligned letters (or the other way round) with no space
// between; a code like "AB1234", full in every row, stays one column.
bool touchingSplit(const Rows& rows, std::size_t a, std::size_t c, std::size_t p) {
    bool leftNumber = true, rightNumber = true, leftText = true, rightText = true;
    bool ragged = false;
    std::size_t both = 0;
    for (std::string_view r : rows) {
        if (filled(r, p - 1) && filled(r, p) && !kindChange(r, p)) return false;
        const std::string_view row = r.substr(0, std::min(r.size(), c));
        const std::string_view left = a < row.size() ? core::trimSpaces(row.substr(a, p - a)) : "";
        const std::string_view right = p < row.size() ? core::trimSpaces(row.substr(p)) : "";
        if (!left.empty()) {
            leftNumber = leftNumber && isNumber(left);
            leftText = leftText && classAt(left, left.size() - 1) == Class::Letter;
            ragged = ragged || !filled(r, a);
        }
        if (!right.empty()) {
            rightNumber = rightNumber && isNumber(right);
            rightText = rightText && classAt(right, 0) == Class::Letter;
            ragged = ragged || !filled(r, c - 1);
        }
        both += !left.empty() && !right.empty();
    }
    return ragged && both * 2 >= rows.size() &&
           ((leftNumber && rightText) || (leftText && rightNumber));
}

void addTouchingBreaks(const Rows& rows, Breaks& found) {
    std::vector<Break> all;
    std::size_t a = 0;
    for (std::size_t i = 0; i <= found.breaks.size(); ++i) {
        const std::size_t c = i < found.breaks.size() ? found.breaks[i].at : found.width;
        for (std::size_t p = a + 1; p < c; ++p)
            if (touchingSplit(rows, a, c, p)) {
                all.push_back({p, true});
                a = p;
            }
        if (i < found.breaks.size()) all.push_back(found.breaks[i]);
        a = c;
    }
    found.breaks = std::move(all);
}

bool misfit(std::string_view row, const Breaks& found) {
    for (const Break& b : found.breaks)
        if (filled(row, b.at - 1) && filled(row, b.at) && !(b.touching && kindChange(row, b.at)))
            return true;
    return core::trimTrailingSpaces(row).size() > found.width;
}

std::vector<std::string> valuesOf(std::string_view row, const Breaks& found) {
    std::vector<std::string> values;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= found.breaks.size(); ++i) {
        const std::size_t to = i < found.breaks.size() ? found.breaks[i].at : found.width;
        values.emplace_back(from < row.size() ? core::trimSpaces(row.substr(from, to - from))
                                              : std::string_view());
        from = to;
    }
    return values;
}

Breaks breaksFor(const Rows& data, const Rows& header) {
    Breaks found = gapBreaks(data, header);
    addTouchingBreaks(data, found);
    return found;
}

// Leading lines that hold text where the records hold numbers, or rule them off.
std::size_t headerLines(const Rows& rows) {
    if (rows.size() < 4) return 0;
    const std::size_t probeFrom = std::min(kHeaderCandidates, rows.size() / 2);
    const Rows probe(rows.begin() + std::ptrdiff_t(probeFrom), rows.end());
    const Breaks found = breaksFor(probe, {});
    std::vector<std::vector<std::string>> table;
    for (std::size_t i = 0; i < probe.size() && i < 200; ++i)
        table.push_back(valuesOf(probe[i], found));
    std::size_t count = 0;
    for (std::size_t i = 0; i < probeFrom; ++i) {
        if (isRuleLine(rows[i])) {
            count = i + 1;
            continue;
        }
        if (count < i) break;
        table.insert(table.begin(), valuesOf(rows[i], found));
        const bool header = firstRowIsHeader(table);
        table.erase(table.begin());
        if (!header) break;
        count = i + 1;
    }
    return count;
}

}  // namespace

FixedGuess guessColumns(const std::vector<std::string_view>& lines) {
    FixedGuess guess;
    Rows rows;
    for (std::string_view l : lines)
        if (!core::trimSpaces(l).empty()) rows.push_back(l);
    if (rows.size() < 2) return guess;
    guess.headerLines = headerLines(rows);
    const Rows header(rows.begin(), rows.begin() + std::ptrdiff_t(guess.headerLines));
    const Rows data(rows.begin() + std::ptrdiff_t(guess.headerLines), rows.end());
    const Breaks found = breaksFor(data, header);
    if (found.width == 0) return guess;
    guess.records = data.size();
    std::vector<KindCount> kinds(found.breaks.size() + 1);
    for (std::string_view r : data) {
        if (misfit(r, found)) {
            ++guess.misfits;
            continue;
        }
        const std::vector<std::string> values = valuesOf(r, found);
        for (std::size_t i = 0; i < values.size(); ++i) kinds[i].add(values[i]);
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i <= found.breaks.size(); ++i) {
        const std::size_t to = i < found.breaks.size() ? found.breaks[i].at : found.width;
        guess.columns.push_back({from + 1, to - from, kinds[i].kind()});
        from = to;
    }
    return guess;
}

}  // namespace quillex::sniff
