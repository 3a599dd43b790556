// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/fixed/FixedFields.h"

namespace quillex::convert {

std::string_view trimmedFieldSlow(std::string_view line, std::size_t start, std::size_t length) {
    const char* const lineBegin = line.data();
    const char* const lineEnd = lineBegin + line.size();
    if (start > line.size() || start == 0) return {lineEnd, 0};
    const char* b = lineBegin + (start - 1);
    // Comparing with the bytes left keeps b + length inside the line: start 3, length 10 in 5
    // bytes takes 3.
    const char* e = length < std::size_t(lineEnd - b) ? b + length : lineEnd;
    while (b != e && *b == ' ') ++b;
    // The backward trim has no bound of its own; it needs a non-space byte to stop at.
    if (b == e) return {b, 0};
    while (e[-1] == ' ') --e;
    return {b, std::size_t(e - b)};
}

}  // namespace quillex::convert
