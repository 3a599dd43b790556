#pragma once
// The leading-number value of a text: spaces, tabs and line feeds are dropped wherever they
// stand, "&H"/"&O" read hexadecimal/octal digits, otherwise the longest leading decimal number
// (sign, digits, fraction, exponent with E or D) counts; no number at all is 0.
#include <string_view>

namespace quillex::core {

// May be huge, negative or fractional: callers that need a count must check the range.
double leadingNumberValue(std::string_view text);

}  // namespace quillex::core
