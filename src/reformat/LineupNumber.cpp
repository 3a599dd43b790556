// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/LineupNumber.h"

#include <charconv>
#include <cmath>

namespace quillex::reformat {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

core::Error lineupNumber(std::string_view lineup, double& number) {
    const std::size_t space = lineup.find(' ');
    std::string_view text = lineup.substr(0, space);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    const std::size_t first = i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0 || i != text.size()) return core::Error::of(core::ErrorKind::TypeMismatch);
    // from_chars: "." is the decimal point whatever locale the window runs under.
    std::from_chars(text.data() + first, text.data() + text.size(), number);
    if (text[0] == '-') number = -number;
    number = std::nearbyint(number);  // to the nearest, halves to even
    return core::Error::none();
}

}  // namespace quillex::reformat
