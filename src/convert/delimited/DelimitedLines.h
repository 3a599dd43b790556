// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The block pass (core::BlockLineRun) of the methods that turn each delimiter of a line
// into "," and quote the line: delimiters and line ends are events over the whole block, the
// bytes between them copied in 16-byte blocks. A line holding a quote is left to the line
// converter, which doubles the quotes (standard) or counts them (classic, for its note).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/BlockLineRun.h"

namespace quillex::convert {

class DelimitedLines {
  public:
    enum class Rule {
        TabFields,  // tab2csv: no field after a delimiter that ends the line; "" gives no record
                    // text
        WholeLine,  // misc2csv: the whole line quoted, an empty one too
    };
    static constexpr std::size_t kRoomPerByte = 4;  // an empty line: 2 or 4 bytes; TAB CR: 4
    static constexpr std::size_t kRoom = 64;

    static constexpr std::size_t kLongestDelimiter = 16;  // its tail is read past the bytes
    // Whether the pass can take lines split by delimiter: one without a line end, of at most
    // kLongestDelimiter bytes, and a quote only as a delimiter of its own.
    static bool takes(std::string_view delimiter);

    // takes(delimiter); TabFields only with a one-byte delimiter.
    DelimitedLines(std::string delimiter, bool standard, Rule rule);

    core::BlockPass operator()(const char* p, std::size_t n, char* d, std::size_t most,
                               std::uint32_t* ends) const {
        return kernel_(p, n, d, most, ends, delimiter_);
    }

    using Kernel = core::BlockPass (*)(const char*, std::size_t, char*, std::size_t, std::uint32_t*,
                                       std::string_view);

  private:
    Kernel kernel_;
    std::string delimiter_;
};

}  // namespace quillex::convert
