// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the number, date-and-time and string patterns share: a pattern's ;-separated sections,
// each parsed into tokens over its literal text, and the walker that turns quoted text and
// escapes into literals and hands every other place to the kind's own reading.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace quillex::reformat::pattern {

enum class TokenType : std::uint8_t {
    Literal,
    // numbers
    Zero,
    Hash,
    Point,
    Comma,
    Percent,
    Exponent,
    // dates and times
    Day,
    Month,
    Minute,
    Year,
    DayOfYear,
    Quarter,
    Weekday,
    WeekOfYear,
    Hour,
    Second,
    AmPm,
    // strings
    At,
    Amp,
};

struct Token {
    TokenType type = TokenType::Literal;
    int count = 0;  // letters in a date run; for Exponent: '+' or '-'
    // Literal: a range of the section's text; AmPm: the pattern's own spelling ("AM/PM",
    // "a/p"); Exponent: length 1 for a lower-case e.
    std::size_t begin = 0, length = 0;
};

// One ;-separated part of a pattern; the fields below the tokens belong to one kind each.
struct Section {
    std::vector<Token> tokens;
    std::string text;  // literal text the tokens refer to
    bool empty = true;
    // numbers
    int integerPlaces = 0, fractionPlaces = 0, exponentZeros = 0;
    int scale = 0;  // powers of ten: +2 per %, -3 per comma after the last integer digit
    bool grouping = false, scientific = false;
    // Placeholders only: # before 0 in the integer part, grouping commas, a point and 0 after
    // it ("#,##0.00"): the integer digits shown at least integerZeros wide, then the fraction.
    bool plain = false;
    bool point = false;
    int integerZeros = 0;
    // dates
    bool twelveHour = false;
    // strings
    int placeholders = 0;
    bool fillLeft = false;
    char casing = 0;
};

// The ; splits, outside quotes and escapes.
std::vector<std::string_view> splitSections(std::string_view pattern);

bool startsWithIgnoreCase(std::string_view text, std::size_t at, std::string_view word);

// Appends text to the section as a literal, joined to a literal just before it.
void addLiteral(Section& s, std::string_view text);

// Walks one section's text into s: quoted text and escapes become literals, and every other
// place goes to take(i), which returns how many characters it used.
template <class Take>
void parseSection(Section& s, std::string_view p, Take take) {
    s.empty = p.empty();
    // Literal text never outgrows the pattern; most patterns make a few tokens.
    s.text.reserve(p.size());
    s.tokens.reserve(std::min<std::size_t>(p.size(), 16));
    for (std::size_t i = 0; i < p.size();) {
        if (p[i] == '"') {
            const std::size_t close = std::min(p.find('"', i + 1), p.size());
            addLiteral(s, p.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (p[i] == '\\') {
            if (i + 1 < p.size()) addLiteral(s, p.substr(i + 1, 1));
            i += 2;
        } else {
            i += take(i);
        }
    }
}

// Appends value in decimal, with at least minDigits digits (after a minus sign).
template <class Out>
void appendNumber(Out& out, long value, int minDigits) {
    if (value >= 0 && value < 100 && minDigits <= 2) {
        // Days, months, hours and the like: no division loop.
        if (value >= 10 || minDigits == 2) out.push_back(char('0' + value / 10));
        out.push_back(char('0' + value % 10));
        return;
    }
    if (value >= 1000 && value < 10000 && minDigits <= 4) {  // years
        out.push_back(char('0' + value / 1000));
        out.push_back(char('0' + value / 100 % 10));
        out.push_back(char('0' + value / 10 % 10));
        out.push_back(char('0' + value % 10));
        return;
    }
    char digits[24];
    int n = 0;
    unsigned long v = value < 0 ? 0UL - (unsigned long)value : (unsigned long)value;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0) out.push_back('-');
    for (int i = n; i < minDigits; ++i) out.push_back('0');
    while (n) out.push_back(digits[--n]);
}

// Room the caller has checked is large enough, written from its start as a std::string is
// appended to.
struct RoomWriter {
    char* at;
    void push_back(char c) { *at++ = c; }
    void append(std::string_view text) {
        if (!text.empty()) std::memcpy(at, text.data(), text.size());
        at += text.size();
    }
};

}  // namespace quillex::reformat::pattern
