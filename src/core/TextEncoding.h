// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a run treats the character set of its text: the source's set, the destination's, a byte
// order mark to write, what to do with bytes that are not text in the set, and a record length
// for sources without line ends. All empty or zero: bytes go through untouched.
#include <cstdint>
#include <string>

#include "core/ColumnUnit.h"

namespace quillex::core {

enum class InvalidBytes { Stop, Replace };

struct TextEncoding {
    std::string input;   // the source's set; empty: the bytes as they are
    std::string output;  // the destination's set; empty: UTF-8 when input is given, else as is
    bool bom = false;    // a UTF-8 byte order mark at the start of a new or empty destination
    InvalidBytes invalid = InvalidBytes::Stop;
    std::uint64_t recordLength = 0;  // records of this many characters, no line ends; 0: lines
    // Positions and widths count UTF-8 characters even in a source that is not converted.
    bool columnsInCharacters = false;

    // Named alone, the output set takes the source as UTF-8 (what options are typed in).
    void settleInput() {
        if (input.empty() && !output.empty()) input = "UTF-8";
    }

    bool convertsInput() const { return !input.empty() || !output.empty(); }
    bool convertsOutput() const { return !output.empty() || bom; }
    // Decoded text is UTF-8, where a character may take several bytes: positions count
    // characters then (for a one-byte set the same as the source's bytes).
    ColumnUnit columns() const {
        return columnsInCharacters || !input.empty() ? ColumnUnit::Characters : ColumnUnit::Bytes;
    }
};

}  // namespace quillex::core
