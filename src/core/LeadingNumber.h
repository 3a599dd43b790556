// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers at the start of a text, as the layout files and the reformatter's references read them.
#include <string_view>

namespace quillex::core {

// The leading-number value of a layout file: spaces, tabs and line feeds are dropped wherever
// they stand, "&H"/"&O" read hexadecimal/octal digits, otherwise the longest leading decimal
// number (sign, digits, fraction, exponent with E or D) counts; no number at all is 0.
// May be huge, negative or fractional: callers that need a count must check the range.
double leadingNumberValue(std::string_view text);

// The same notations read where they stand: leading spaces are skipped, and the number ends at
// the first character that cannot continue it, a space included ("1 2" reads 1).
double numberAfterSpaces(std::string_view text);

}  // namespace quillex::core
