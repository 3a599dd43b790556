// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte strings for the cases that feed every byte value through a method.
#include <initializer_list>
#include <string>
#include <string_view>

namespace quillex::testing {

// Bytes 0 to 255 in order, without those in excluded.
inline std::string allBytesBut(std::string_view excluded) {
    std::string bytes;
    for (int c = 0; c < 256; ++c)
        if (excluded.find(char(c)) == std::string_view::npos) bytes.push_back(char(c));
    return bytes;
}

inline std::string cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out.append(part);
    return out;
}

}  // namespace quillex::testing
