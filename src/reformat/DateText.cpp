// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/DateText.h"

#include <cstddef>

#include "core/Text.h"

namespace quillex::reformat {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int daysInMonth(int y, int m) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A cursor over the text being read.
struct Reader {
    std::string_view text;
    std::size_t at = 0;

    bool end() const { return at >= text.size(); }
    char peek() const { return end() ? '\0' : text[at]; }
    bool skipSpaces() {
        const std::size_t from = at;
        while (!end() && text[at] == ' ') ++at;
        return at != from;
    }
    // Digits as a number; width receives how many there were (0: none).
    int number(int& width) {
        int value = 0;
        width = 0;
        while (!end() && isDigit(text[at]) && width < 6) {
            value = value * 10 + (text[at] - '0');
            ++at, ++width;
        }
        if (!end() && isDigit(text[at])) width = 99;  // far too long for any date part
        return value;
    }
    std::string_view word() {
        const std::size_t from = at;
        while (!end() && isLetter(text[at])) ++at;
        return text.substr(from, at - from);
    }
};

// The number (from 1) of the name that word is, or abbreviates to at least three letters, in
// any case; 0 for none.
template <std::size_t N>
int nameNumber(std::string_view word, const char* const (&names)[N]) {
    if (word.size() < 3) return 0;
    for (std::size_t k = 0; k < N; ++k) {
        const std::string_view name = names[k];
        if (word.size() <= name.size() &&
            core::equalsIgnoreCaseAscii(word, name.substr(0, word.size())))
            return int(k) + 1;
    }
    return 0;
}

// A year of two digits (00-29: 2000s, 30-99: 1900s) or four.
bool yearOf(int value, int width, int& year) {
    if (width == 2) {
        year = value < 30 ? 2000 + value : 1900 + value;
        return true;
    }
    if (width == 4 && value >= 1) {
        year = value;
        return true;
    }
    return false;
}

bool validDate(int y, int m, int d) {
    return m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

// The separator between the parts of a date written with a month name: spaces, with at most
// one of , - / . among them. False when there is none at all.
bool nameSeparator(Reader& r) {
    bool any = r.skipSpaces();
    const char c = r.peek();
    if (c == ',' || c == '-' || c == '/' || c == '.') {
        ++r.at;
        any = true;
        r.skipSpaces();
    }
    return any;
}

// m/d/y, m-d-y, y-m-d, y/m/d.
bool numericDate(Reader& r, DateTimeValue& v) {
    const std::size_t start = r.at;
    int w1, w2, w3;
    const int a = r.number(w1);
    const char sep = r.peek();
    if (w1 == 0 || w1 > 4 || (sep != '/' && sep != '-')) return r.at = start, false;
    ++r.at;
    const int b = r.number(w2);
    if (w2 == 0 || w2 > 2 || r.peek() != sep) return r.at = start, false;
    ++r.at;
    const int c = r.number(w3);
    int y, m, d;
    if (w1 == 4) {  // ISO order
        if (w3 == 0 || w3 > 2) return r.at = start, false;
        y = a, m = b, d = c;
        if (y < 1) return r.at = start, false;
    } else {
        if (w1 > 2 || !yearOf(c, w3, y)) return r.at = start, false;
        m = a, d = b;
    }
    if (!validDate(y, m, d)) return r.at = start, false;
    v.year = y, v.month = m, v.day = d;
    return true;
}

// "Dec 25, 1996", "December 25 1996", "25 Dec 1996", "25-Dec-96", with an optional weekday
// name in front.
bool namedDate(Reader& r, DateTimeValue& v) {
    const std::size_t start = r.at;
    const auto fail = [&] { return r.at = start, false; };
    if (isLetter(r.peek())) {
        const std::size_t before = r.at;
        const std::string_view first = r.word();
        if (!nameNumber(first, kMonthNames) && nameNumber(first, kDayNames)) {
            if (r.peek() == '.') ++r.at;
            if (!nameSeparator(r)) return fail();
        } else {
            r.at = before;
        }
    }
    int month = 0, day = 0, year = 0, wd = 0, wy = 0;
    if (isLetter(r.peek())) {  // month day year
        month = nameNumber(r.word(), kMonthNames);
        if (!month) return fail();
        if (r.peek() == '.') ++r.at;
        if (!nameSeparator(r)) return fail();
        day = r.number(wd);
        if (!nameSeparator(r)) return fail();
        const int y = r.number(wy);
        if (!yearOf(y, wy, year)) return fail();
    } else {  // day month year
        day = r.number(wd);
        if (wd == 0 || !nameSeparator(r)) return fail();
        month = nameNumber(r.word(), kMonthNames);
        if (!month) return fail();
        if (r.peek() == '.') ++r.at;
        if (!nameSeparator(r)) return fail();
        const int y = r.number(wy);
        if (!yearOf(y, wy, year)) return fail();
    }
    if (wd == 0 || wd > 2 || !validDate(year, month, day)) return fail();
    v.year = year, v.month = month, v.day = day;
    return true;
}

// h:mm[:ss] with an optional AM/PM (A/P), or h AM/PM.
bool timeOfDay(Reader& r, DateTimeValue& v) {
    const std::size_t start = r.at;
    const auto fail = [&] { return r.at = start, false; };
    int wh, wm = 0, ws = 0;
    int hour = r.number(wh), minute = 0, second = 0;
    if (wh == 0 || wh > 2) return fail();
    bool colon = false;
    if (r.peek() == ':') {
        colon = true;
        ++r.at;
        minute = r.number(wm);
        if (wm == 0 || wm > 2) return fail();
        if (r.peek() == ':') {
            ++r.at;
            second = r.number(ws);
            if (ws == 0 || ws > 2) return fail();
        }
    }
    r.skipSpaces();
    int half = 0;  // 1 AM, 2 PM
    if (isLetter(r.peek())) {
        const std::string_view w = r.word();
        const auto is = [&](std::string_view a) { return core::equalsIgnoreCaseAscii(w, a); };
        if (is("am") || is("a"))
            half = 1;
        else if (is("pm") || is("p"))
            half = 2;
        else
            return fail();
    }
    if (!colon && !half) return fail();
    if (half) {
        if (hour < 1 || hour > 12) return fail();
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return fail();
    v.hour = hour, v.minute = minute, v.second = second;
    return true;
}

}  // namespace

bool readDateTime(std::string_view text, DateTimeValue& value) {
    Reader r{text};
    r.skipSpaces();
    DateTimeValue v;
    const bool date = numericDate(r, v) || namedDate(r, v);
    if (date) {
        if (r.skipSpaces() || r.peek() == 'T' || r.peek() == 't') {
            // A "T" promises a time: without one the text is no date.
            const bool marked = r.peek() == 'T' || r.peek() == 't';
            if (marked) ++r.at;
            if ((marked || !r.end()) && !timeOfDay(r, v)) return false;
        }
    } else if (!timeOfDay(r, v)) {
        return false;
    }
    r.skipSpaces();
    if (!r.end()) return false;
    value = v;
    return true;
}

int weekday(int year, int month, int day) {
    const long days = daysFromCivil(year, month, day);  // 1970-01-01 was a Thursday
    return int(((days % 7) + 11) % 7);
}

int dayOfYear(int year, int month, int day) {
    return int(daysFromCivil(year, month, day) - daysFromCivil(year, 1, 1)) + 1;
}

}  // namespace quillex::reformat
