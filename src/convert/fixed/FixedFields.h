#pragma once
// The pieces the fixed-width converters share: a field cut from its positions in a line, spaces
// trimmed around a value, and a value placed in its width.
#include <cstring>
#include <string_view>

#include "convert/fixed/LayoutFile.h"
#include "core/OutBuffer.h"

namespace quillex::convert {

// The characters from start (1-based) on, at most length of them; none past the line's end.
inline std::string_view fieldAt(std::string_view line, std::size_t start, std::size_t length) {
    if (start > line.size()) return {};
    return line.substr(start - 1, length);
}

// Spaces only: tabs and other characters stay part of the value.
inline std::string_view trimmedSpaces(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && *first == ' ') ++first;
    while (last != first && last[-1] == ' ') --last;
    return {first, std::size_t(last - first)};
}

// The value followed by fill spaces (Left), or after fill spaces (Right) or zeros (Zero).
inline void appendAligned(core::OutBuffer& out, std::string_view value, std::size_t fill,
                          Align align) {
    char* d = out.claim(value.size() + fill);
    if (align == Align::Left) {
        if (!value.empty()) std::memcpy(d, value.data(), value.size());
        std::memset(d + value.size(), ' ', fill);
    } else {
        std::memset(d, align == Align::Zero ? '0' : ' ', fill);
        if (!value.empty()) std::memcpy(d + fill, value.data(), value.size());
    }
    out.commit(d + value.size() + fill);
}

}  // namespace quillex::convert
