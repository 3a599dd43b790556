// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading text as a decimal number for formatting: spaces around, an optional sign, digits with
// thousands commas (groups of three after the first), and one decimal point. Kept as digits, so
// no precision is lost and no locale is involved.
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillex::reformat {

struct DecimalNumber {
    bool negative = false;
    // Significant digits without leading zeros (none for zero), in the caller's buffer. The
    // first `point` of them are the integer part; point may be negative (0.05: digits "5",
    // point -1) or beyond the digits (1200: digits "12", point 4).
    char* digits = nullptr;
    std::size_t count = 0;
    long point = 0;
};

// The number of count digits gathered in buffer, integerDigits of them before the point.
void numberFromDigits(char* buffer, std::size_t count, std::size_t integerDigits, bool negative,
                      DecimalNumber& number);
// readDecimalNumber's general reading.
bool readDecimalNumberSlow(std::string_view text, char* buffer, DecimalNumber& number);

// True when text reads as a number; buffer must hold text.size() characters. The common value
// (digits with an optional fraction, nothing around them) is read inline, in one pass.
inline bool readDecimalNumber(std::string_view text, char* buffer, DecimalNumber& number) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t n = text.size();
    std::size_t count = 0;
    for (; count < n && digit(text[count]); ++count) buffer[count] = text[count];
    std::size_t i = count;
    const std::size_t integerDigits = count;
    if (i < n && text[i] == '.')
        for (++i; i < n && digit(text[i]); ++i) buffer[count++] = text[i];
    if (integerDigits == 0 || i != n) return readDecimalNumberSlow(text, buffer, number);
    numberFromDigits(buffer, count, integerDigits, false, number);
    return true;
}

// The numeric test of the output form: the same syntax, empty text included.
bool isNumberText(std::string_view text);

// A number the output form may write bare: isNumberText and no comma in it (a comma would
// split the field). The general form of the two quick tests below.
bool isBareNumberSlow(std::string_view text);

// isBareNumberSlow, quicker on the common values: digits with an optional fraction ("42",
// "7695.03") are bare numbers, and a value whose first character after its leading digits has
// no place in a number without commas ("03/13/1969", "1969-03-13", "7,695.03") is none; the
// rest take the general test.
inline bool isBareNumberText(std::string_view value) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    const std::size_t n = value.size();
    while (i < n && digit(value[i])) ++i;
    if (i == n) return true;  // digits only, or empty
    const char stop = value[i];
    if (i > 0) {
        if (stop == '.') {
            std::size_t j = i + 1;
            while (j < n && digit(value[j])) ++j;
            if (j == n) return true;
        } else if (stop != ' ') {
            return false;  // a comma, a sign after digits, or any other character
        }
    } else if (stop != '.' && stop != ' ' && stop != '+' && stop != '-') {
        return false;
    }
    return isBareNumberSlow(value);
}

// isBareNumberText for a value followed by at least 16 readable bytes: the leading digits of a
// short value are found in one 16-byte block instead of a byte at a time.
inline bool isBareNumberPadded(std::string_view value) {
#if defined(__SSE2__)
    const std::size_t n = value.size();
    if (n > 16) return isBareNumberText(value);
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data()));
    // Signed compares: bytes 128-255 are negative, so not digits.
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(block, _mm_set1_epi8('9' + 1)));
    const unsigned others =
        ~unsigned(_mm_movemask_epi8(digit)) & ((1u << n) - 1);  // non-digits within the value
    if (others == 0) return true;
    const unsigned i = unsigned(__builtin_ctz(others));
    const char stop = value[i];
    if (i > 0) {
        if (stop == '.' && (others & (others - 1)) == 0) return true;  // digits, ".", digits
        if (stop != '.' && stop != ' ') return false;
    } else if (stop != '.' && stop != ' ' && stop != '+' && stop != '-') {
        return false;
    }
    return isBareNumberSlow(value);
#else
    return isBareNumberText(value);
#endif
}

}  // namespace quillex::reformat
