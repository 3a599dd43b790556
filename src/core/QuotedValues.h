// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counting the values that hold a double quote, which classic quoting writes as they are (most
// CSV readers then misread the record). Only a line found to hold a quote is counted.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quillex::core {

// Of the values of line split at delimiter, how many hold a double quote.
inline std::uint64_t valuesHoldingQuote(std::string_view line, std::string_view delimiter) {
    if (line.empty() || !std::memchr(line.data(), '"', line.size())) return 0;
    std::uint64_t count = 0;
    for (std::size_t from = 0;;) {
        const std::size_t quote = line.find('"', from);
        if (quote == std::string_view::npos) return count;
        ++count;
        const std::size_t next = delimiter.empty() ? line.npos : line.find(delimiter, quote);
        if (next == std::string_view::npos) return count;
        from = next + delimiter.size();
    }
}

// What a run that wrote quoted values holding a double quote says of them at its end.
inline std::string classicQuoteNote(std::uint64_t quoted) {
    return std::to_string(quoted) + (quoted == 1 ? " value holds" : " values hold") +
           " a double quote; classic quoting leaves them as they are, which most CSV readers "
           "misread; --quoting=standard doubles them";
}

}  // namespace quillex::core
