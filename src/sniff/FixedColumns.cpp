// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/FixedColumns.h"

#include <algorithm>
#include <array>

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

// Whether the values in [from, s) end at different places, as text does; right-aligned numbers
// all end at s - 1, and nothing of theirs runs on past it.
bool endsRaggedly(const Rows& rows, std::size_t from, std::size_t s) {
    std::size_t endAtRun = 0, any = 0;
    for (std::string_view r : rows) {
        bool has = false;
        for (std::size_t k = from; k < s && !has; ++k) has = filled(r, k);
        any += has;
        endAtRun += filled(r, s - 1);
    }
    return endAtRun * 2 < any;
}

// The rows that have something in the run [s, e]: all continue a word from before it, and
// cross no other run (a malformed, shifted line crosses every run after its fault): the few
// long values of a text column.
bool longValuesOnly(const Rows& rows, std::size_t s, std::size_t e,
                    const std::vector<std::size_t>& runsCrossed) {
    bool any = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        bool crosses = false;
        for (std::size_t p = s; p <= e && !crosses; ++p) crosses = filled(rows[i], p);
        if (!crosses || runsCrossed[i] > 1) continue;
        if (!filled(rows[i], s) || !filled(rows[i], s - 1)) return false;
        any = true;
    }
    return any;
}

// Whether the stretch [p, q) after the run of spaces [s, e] is the tail of the text column
// before it: few rows reach it, nearly all of them with a value that runs on from just before
// the run (its long values, with a space inside that sits in the run by chance), while the
// stretch [from, s) before it ends raggedly.
bool tailOfText(const Rows& rows, std::size_t from, std::size_t s, std::size_t e, std::size_t q) {
    constexpr std::size_t kFewShare = 10, kContinueShare = 10, kSlack = 2;
    const std::size_t p = e + 1;
    std::size_t reach = 0, runOn = 0;
    for (std::string_view r : rows) {
        bool inBefore = false;
        for (std::size_t k = s > kSlack ? s - kSlack : 0; k < s && !inBefore; ++k)
            inBefore = filled(r, k);
        bool after = false;
        for (std::size_t k = p; k < q && !after; ++k) after = filled(r, k);
        if (!after) continue;
        ++reach;
        bool near = inBefore;
        for (std::size_t k = s; k <= e && !near; ++k) near = filled(r, k);
        runOn += near;
    }
    return reach * kFewShare <= rows.size() &&
           runOn * kContinueShare >= reach * (kContinueShare - 1) && endsRaggedly(rows, from, s);
}

// Whether a header word starts in the run of spaces [s, e] or just after it.
bool headerWordStarts(const Rows& header, std::size_t s, std::size_t e) {
    for (std::string_view h : header)
        for (std::size_t b = std::max<std::size_t>(s, 1); b <= e + 1; ++b)
            if (filled(h, b) && !filled(h, b - 1)) return true;
    return false;
}

// The break in the run of spaces [s, e]: where a header word starts inside it (header labels
// stand over the start of their column), else where it cuts the fewest rows (the few long
// values reaching into the run, from either side) and no header word, rightmost on a tie.
std::size_t breakIn(const Rows& rows, const Rows& header, std::size_t s, std::size_t e) {
    std::size_t wordStart = e + 2;
    for (std::string_view h : header)
        for (std::size_t b = std::max<std::size_t>(s, 1); b <= e + 1 && b < wordStart; ++b)
            if (filled(h, b) && !filled(h, b - 1)) wordStart = b;
    if (wordStart <= e + 1) return wordStart;
    const auto cutsIn = [](const Rows& lines, std::size_t b) {
        std::size_t cuts = 0;
        for (std::string_view l : lines) cuts += filled(l, b - 1) && filled(l, b);
        return cuts;
    };
    std::size_t best = e + 1, fewest = std::string_view::npos;
    for (std::size_t b = e + 1; b >= s && b > 0; --b) {
        if (cutsIn(header, b) > 0) continue;
        const std::size_t cuts = cutsIn(rows, b);
        if (cuts < fewest) {
            fewest = cuts;
            best = b;
        }
    }
    return best;
}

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
    // How many runs each row crosses.
    std::vector<std::size_t> runsCrossed(rows.size(), 0);
    for (std::size_t q = 0; q < widest;) {
        if (!gap(q)) {
            ++q;
            continue;
        }
        const std::size_t from = q;
        while (q < widest && gap(q)) ++q;
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t k = from; k < q; ++k)
                if (filled(rows[i], k)) {
                    ++runsCrossed[i];
                    break;
                }
    }
    std::size_t p = 0;
    while (p < widest && gap(p)) ++p;  // leading spaces of every row belong to the first column
    std::size_t stretch = p;           // where the values before the next run start
    while (p < widest) {
        if (!gap(p)) {
            ++p;
            continue;
        }
        std::size_t s = p;
        while (p < widest && gap(p)) ++p;
        std::size_t e = p - 1;
        // Spaces that only a few rows leave at the end are not a column's end.
        if (p == widest) break;
        // A run that only the long values of a text column cross is no gap; a break after
        // a run that a few values reach into still leaves them whole.
        bool free = false;  // a position no row has anything at
        for (std::size_t q = s; q <= e && !free; ++q) free = spaces[q] == all;
        // What follows the run up to the next one: a stretch that only a few rows reach is the
        // tail of the text column before it, where spaces inside values line up by chance.
        std::size_t reach = 0, next = p;
        for (; next < widest && !gap(next); ++next) reach = std::max(reach, all - spaces[next]);
        if (!free && s > 0 &&
            (reach <= 2 * tol ||
             (endsRaggedly(rows, stretch, s) && longValuesOnly(rows, s, e, runsCrossed)))) {
            continue;  // the long values of a text column, not a gap
        }
        if (s > 0 && !headerWordStarts(header, s, e) && tailOfText(rows, stretch, s, e, next))
            continue;
        found.breaks.push_back({breakIn(rows, header, s, e), false});
        stretch = p;
    }
    return found;
}

// Right-aligned digits against left-aligned letters with no space between: the digits all end
// at p, and either start at different places (numbers of different lengths) or the letters
// after them differ in length or hold spaces (names). A code like "AB1234" or "1234AB", of one
// shape in every row, stays one column. A few malformed rows (a line shifted
// by a character) may not fit.
bool touchingSplit(const Rows& rows, std::size_t a, std::size_t c, std::size_t p) {
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t both = 0, misfits = 0, firstStart = kNone, firstLength = kNone;
    bool startsVary = false, lettersVary = false;
    const std::size_t tol = tolerance(rows.size());
    for (std::string_view r : rows) {
        const std::string_view row = r.substr(0, std::min(r.size(), c));
        const std::string_view left =
            a < row.size() ? row.substr(a, std::min(p, row.size()) - a) : "";
        const std::string_view right = p < row.size() ? core::trimSpaces(row.substr(p)) : "";
        const std::string_view number = core::trimSpaces(left);
        const bool fits =
            !(filled(r, p - 1) && filled(r, p) && !kindChange(r, p)) &&
            (number.empty() ||
             (isNumber(number) && core::trimTrailingSpaces(left).size() == left.size())) &&
            (right.empty() || (classAt(right, 0) == Class::Letter && filled(r, p)));
        if (!fits) {
            if (++misfits > tol) return false;
            continue;
        }
        if (!number.empty()) {
            const std::size_t start = left.size() - number.size();
            if (firstStart == kNone) firstStart = start;
            startsVary = startsVary || start != firstStart;
        }
        if (!number.empty() && !right.empty()) {
            ++both;
            if (firstLength == kNone) firstLength = right.size();
            lettersVary = lettersVary || right.size() != firstLength ||
                          right.find(' ') != std::string_view::npos;
        }
    }
    return (startsVary || lettersVary) && both * 2 >= rows.size();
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

// Rows that hold, in at least two places, another kind of character than nine in ten rows hold
// there: a page break line, a line shifted by a character. Left in, such a line fills the
// spaces between columns and merges them.
std::vector<bool> unusualRows(const Rows& rows) {
    constexpr std::size_t kFewest = 10, kShare = 10, kWrongPlaces = 2;
    std::vector<bool> unusual(rows.size(), false);
    if (rows.size() < kFewest) return unusual;
    std::size_t widest = 0;
    for (std::string_view r : rows) widest = std::max(widest, core::trimTrailingSpaces(r).size());
    widest = std::min(widest, kWidest);
    std::vector<std::array<std::size_t, 4>> counts(widest, {0, 0, 0, 0});
    for (std::string_view r : rows)
        for (std::size_t p = 0; p < widest; ++p) ++counts[p][std::size_t(classAt(r, p))];
    // The class nearly every row that has something at a place holds there, where most rows
    // have something there: empty cells leave a column's place blank in many rows.
    std::vector<Class> usual(widest, Class::Space);
    for (std::size_t p = 0; p < widest; ++p) {
        const std::size_t there = rows.size() - counts[p][0];
        if (there * 2 < rows.size()) continue;
        for (std::size_t c = 1; c < 4; ++c)
            if (counts[p][c] * kShare >= there * (kShare - 1)) usual[p] = Class(c);
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::size_t wrong = 0;
        for (std::size_t p = 0; p < std::min(rows[i].size(), widest); ++p) {
            const Class c = classAt(rows[i], p);
            wrong += usual[p] != Class::Space && c != Class::Space && c != usual[p];
        }
        unusual[i] = wrong >= kWrongPlaces;
        count += unusual[i];
    }
    // Many unusual rows are no few malformed ones but a file of another shape.
    if (count * kShare > rows.size()) unusual.assign(rows.size(), false);
    return unusual;
}

Rows usualOnly(const Rows& rows, const std::vector<bool>& unusual) {
    Rows usual;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!unusual[i]) usual.push_back(rows[i]);
    return usual;
}

// data: the usual rows only.
Breaks breaksFor(const Rows& data, const Rows& header) {
    Breaks found = gapBreaks(data, header);
    addTouchingBreaks(data, found);
    // The last column reaches as far as a header line or its rule does.
    for (std::string_view h : header)
        found.width = std::max(found.width, std::min(core::trimTrailingSpaces(h).size(), kWidest));
    return found;
}

// Leading lines that hold text where the records hold numbers, or rule them off. Each
// candidate is split where it would be as a header: its labels stand over the start of their
// column, also where the values are right-aligned further on.
std::size_t headerLines(const Rows& rows) {
    if (rows.size() < 4) return 0;
    const std::size_t probeFrom = std::min(kHeaderCandidates, rows.size() / 2);
    const Rows probeAll(rows.begin() + std::ptrdiff_t(probeFrom), rows.end());
    const Rows probe = usualOnly(probeAll, unusualRows(probeAll));
    const Rows sample(probe.begin(),
                      probe.begin() + std::ptrdiff_t(std::min<std::size_t>(probe.size(), 200)));
    std::size_t count = 0;
    for (std::size_t i = 0; i < probeFrom; ++i) {
        if (isRuleLine(rows[i])) {
            count = i + 1;
            continue;
        }
        if (count < i) break;
        const Breaks found =
            breaksFor(probe, Rows(rows.begin(), rows.begin() + std::ptrdiff_t(i + 1)));
        std::vector<std::vector<std::string>> table{valuesOf(rows[i], found)};
        for (std::string_view r : sample) table.push_back(valuesOf(r, found));
        if (!firstRowIsHeader(table)) break;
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
    const std::vector<bool> unusual = unusualRows(data);
    Breaks found = breaksFor(usualOnly(data, unusual), header);
    if (found.width == 0) return guess;
    // The last column reaches as far as the longest line: a value cut short is lost.
    for (std::string_view r : data)
        found.width = std::max(found.width, std::min(core::trimTrailingSpaces(r).size(), kWidest));
    guess.records = data.size();
    std::vector<KindCount> kinds(found.breaks.size() + 1);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::string_view r = data[i];
        if (unusual[i] || misfit(r, found)) {
            ++guess.misfits;
            continue;
        }
        const std::vector<std::string> values = valuesOf(r, found);
        for (std::size_t i = 0; i < values.size(); ++i) kinds[i].add(values[i]);
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i <= found.breaks.size(); ++i) {
        const std::size_t to = i < found.breaks.size() ? found.breaks[i].at : found.width;
        guess.columns.push_back({from + 1, to - from, kinds[i].kindAmongStrays()});
        from = to;
    }
    return guess;
}

}  // namespace quillex::sniff
