// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LeadingNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/Text.h"

namespace quillex::core {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

double radixValue(std::string_view text, int radix) {
    double value = 0;
    for (const char raw : text) {
        const char c = toLowerAscii(raw);
        int digit;
        if (isDigit(c))
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        if (digit >= radix) break;
        value = value * radix + digit;
    }
    return value;
}

// A decimal number (sign, digits with a point, "e" and exponent) too large or too small for a
// double: infinite with its sign when its first significant digit stands above the point, else 0.
double beyondRange(std::string_view number) {
    const bool negative = number[0] == '-';
    const std::size_t e = std::min(number.find('e'), number.size());
    const std::string_view mantissa = number.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return negative ? -0.0 : 0.0;
    // The power of ten of the first significant digit, plus one; the exponent saturates.
    long magnitude = first < point ? long(point - first) : -long(first - point - 1);
    long exponent = 0;
    const std::string_view digits = e < number.size() ? number.substr(e + 1) : std::string_view();
    const bool down = !digits.empty() && digits[0] == '-';
    for (const char c : digits.substr(!digits.empty() && (digits[0] == '-' || digits[0] == '+')))
        exponent = std::min(exponent * 10 + (c - '0'), 1000000000L);
    magnitude += down ? -exponent : exponent;
    if (magnitude <= 0) return negative ? -0.0 : 0.0;
    return negative ? -HUGE_VAL : HUGE_VAL;
}

// The number that s begins with, in any of the notations; 0 when there is none.
double numberAtStart(std::string_view s) {
    if (s.size() >= 2 && s[0] == '&') {
        const char r = toLowerAscii(s[1]);
        if (r == 'h') return radixValue(s.substr(2), 16);
        if (r == 'o') return radixValue(s.substr(2), 8);
    }

    // Find the longest prefix that is a decimal number, then let from_chars read exactly that.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fraction = 0;
        while (j < s.size() && isDigit(s[j])) ++j, ++fraction;
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) return 0;
    std::string number(s.substr(s[0] == '+' ? 1 : 0, i - (s[0] == '+' ? 1 : 0)));
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            number.push_back('e');
            number.append(s.substr(i + 1, j - i - 1));
        }
    }
    // from_chars: the decimal point is "." whatever the locale the windows set.
    double value = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec ==
        std::errc::result_out_of_range)
        value = beyondRange(number);
    return value;
}

}  // namespace

double leadingNumberValue(std::string_view text) {
    // Most texts have nothing to drop: read them where they lie.
    if (text.find(' ') == std::string_view::npos && text.find('\t') == std::string_view::npos &&
        text.find('\n') == std::string_view::npos)
        return numberAtStart(text);
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
    return numberAtStart(s);
}

double numberAfterSpaces(std::string_view text) {
    return numberAtStart(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

}  // namespace quillex::core
