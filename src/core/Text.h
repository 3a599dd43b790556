// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte-text helpers: trimming of spaces only and ASCII-only casing (bytes 128-255 pass unchanged).
#include <string>
#include <string_view>

namespace quillex::core {

std::string_view trimSpaces(std::string_view text);
std::string_view trimLeadingSpaces(std::string_view text);
std::string_view trimTrailingSpaces(std::string_view text);

constexpr char toUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
constexpr char toLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
std::string toUpperAscii(std::string_view text);
std::string toLowerAscii(std::string_view text);
bool equalsIgnoreCaseAscii(std::string_view a, std::string_view b);

}  // namespace quillex::core
