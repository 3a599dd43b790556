#pragma once
// Reading text as a decimal number for formatting: spaces around, an optional sign, digits with
// thousands commas (groups of three after the first), and one decimal point. Kept as digits, so
// no precision is lost and no locale is involved.
#include <cstddef>
#include <string_view>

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

// True when text reads as a number; buffer must hold text.size() characters.
bool readDecimalNumber(std::string_view text, char* buffer, DecimalNumber& number);

// The numeric test of the output form: the same syntax, empty text included.
bool isNumberText(std::string_view text);

}  // namespace quillex::reformat
