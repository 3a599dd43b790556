// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Text.h"

#include <algorithm>

namespace quillex::core {

// Trims spaces and changes or compares ASCII case. The trimming functions return views into the
// caller's bytes, valid only as long as those are; the casing functions return new strings, built
// byte by byte with the char overloads.
std::string_view trimLeadingSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view trimTrailingSpaces(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    // For "ab" and two spaces, last is 1 and two bytes are kept. Text of spaces alone gives an
    // empty view.
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view trimSpaces(std::string_view text) {
    return trimTrailingSpaces(trimLeadingSpaces(text));
}

std::string toUpperAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return toUpperAscii(c); });
    return result;
}

std::string toLowerAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return toLowerAscii(c); });
    return result;
}

bool equalsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many bytes of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return toLowerAscii(x) == toLowerAscii(y);
           });
}

}  // namespace quillex::core
