#include "core/LeadingNumber.h"

#include <cctype>
#include <charconv>
#include <string>

namespace quillex::core {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

double radixValue(const std::string& text, std::size_t from, int radix) {
    double value = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = char(std::tolower(static_cast<unsigned char>(text[i])));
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

}  // namespace

double leadingNumberValue(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);

    if (s.size() >= 2 && s[0] == '&') {
        const char r = char(std::tolower(static_cast<unsigned char>(s[1])));
        if (r == 'h') return radixValue(s, 2, 16);
        if (r == 'o') return radixValue(s, 2, 8);
    }

    // Find the longest prefix that is a decimal number, then let strtod read exactly that.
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
    std::size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            s[i] = 'e';
            end = j;
        }
    }
    // from_chars: the decimal point is "." whatever the locale the windows set.
    double value = 0;
    const auto start = s.data() + (s[0] == '+' ? 1 : 0);
    std::from_chars(start, s.data() + end, value);
    return value;
}

}  // namespace quillex::core
