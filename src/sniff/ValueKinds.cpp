// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/ValueKinds.h"

#include <array>

#include "core/Text.h"

namespace quillex::sniff {
namespace {

// Decides whether a value is a number, a date or text, and what kind a column has from the counts
// of its values. The checks walk the value from left to right with one index, which digits() moves
// past each run of digits, and a value passes only if its form fits to the end. valueKind tries
// the number first, then the date; KindCount adds up its answers.
bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Counts the digits at text[i...], moving i past them.
std::size_t digits(std::string_view text, std::size_t& i) {
    const std::size_t from = i;
    while (i < text.size() && digit(text[i])) ++i;
    return i - from;
}

bool monthName(std::string_view text) {
    static constexpr std::array<std::string_view, 12> kMonths{
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    // Only the first three letters are compared, in any case; the limit of nine is the length of
    // "september".
    const std::string lower = core::toLowerAscii(text.substr(0, 3));
    for (std::string_view month : kMonths)
        if (lower == month) return text.size() <= 9;
    return false;
}

// "hh:mm" or "hh:mm:ss" from i to the end.
bool timeTail(std::string_view text, std::size_t i) {
    // A date without a time is complete here.
    if (i == text.size()) return true;
    if (text[i] != ' ' && text[i] != 'T') return false;
    ++i;
    for (int part = 0; part < 3; ++part) {
        if (digits(text, i) != 2) return false;
        // Hours alone are not a time: " 10" fails, " 10:30" and " 10:30:15" pass.
        if (i == text.size()) return part >= 1;
        // After the seconds a '.' is accepted as the start of a fraction, and what follows it is
        // not looked at.
        if (text[i] != ':') return text[i] == '.' && part == 2;
        ++i;
    }
    return false;
}

}  // namespace

bool isNumber(std::string_view v) {
    std::size_t i = 0;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
    const std::size_t whole = digits(v, i);
    std::size_t fraction = 0;
    if (i < v.size() && v[i] == '.') {
        ++i;
        fraction = digits(v, i);
    }
    // One digit on either side of the point is enough: "5." and ".5" are numbers, "-" and "." are
    // not.
    return i == v.size() && whole + fraction > 0;
}

bool isDate(std::string_view v) {
    std::size_t i = 0;
    const std::size_t first = digits(v, i);
    // A value of digits alone, such as "20240131", is no date.
    if (first == 0 || i == v.size()) return false;
    // The first separator must come back between the second and third parts, so "31/01-2024" is
    // text.
    const char sep = v[i];
    if (sep != '-' && sep != '/' && sep != '.') return false;
    ++i;
    if (first == 4) {  // 2024-01-31
        if (digits(v, i) > 2 || i == v.size() || v[i] != sep) return false;
        ++i;
        const std::size_t day = digits(v, i);
        return day >= 1 && day <= 2 && timeTail(v, i);
    }
    if (first > 2) return false;
    std::size_t middle = 0;
    if (i < v.size() && digit(v[i])) {
        middle = digits(v, i);
        if (middle > 2) return false;
    } else {  // 31-Jan-2024
        const std::size_t from = i;
        while (i < v.size() && v[i] != sep) ++i;
        if (!monthName(v.substr(from, i - from))) return false;
    }
    if (i == v.size() || v[i] != sep) return false;
    ++i;
    const std::size_t year = digits(v, i);
    // "31/01/24" and "31/01/2024" pass, a year of three digits does not.
    return (year == 2 || year == 4) && timeTail(v, i);
}

ValueKind valueKind(std::string_view value) {
    if (isNumber(value)) return ValueKind::Number;
    if (isDate(value)) return ValueKind::Date;
    return ValueKind::Text;
}

void KindCount::add(std::string_view value) {
    if (value.empty()) return;
    switch (valueKind(value)) {
        case ValueKind::Number:
            ++number;
            break;
        case ValueKind::Date:
            ++date;
            break;
        case ValueKind::Text:
            ++text;
            break;
    }
}

ValueKind KindCount::kind() const {
    if (text > 0) return ValueKind::Text;
    // Numbers and dates mixed in one column make it text, as neither kind fits every value.
    if (number > 0 && date == 0) return ValueKind::Number;
    if (date > 0 && number == 0) return ValueKind::Date;
    return ValueKind::Text;
}

ValueKind KindCount::kindAmongStrays() const {
    constexpr std::size_t kFewest = 10, kStrayShare = 16;  // at most 1 in 16 values
    const std::size_t others = number + date;
    // With 1 text value among 15 numbers, 1 * 16 is not above 16, so the text is ignored; among 14
    // numbers, 16 is above 15 and the column stays text.
    if (text == 0 || others < kFewest || text * kStrayShare > others + text) return kind();
    // The text count is dropped in a copy, so the real counts stay as they are and more values can
    // be added.
    KindCount kept = *this;
    kept.text = 0;
    return kept.kind();
}

}  // namespace quillex::sniff
