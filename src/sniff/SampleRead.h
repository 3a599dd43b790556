// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the first records of a source for sniffing: up to a number of line ends, and never
// more than a bound, so a huge file or an endless pipe costs only its start.
#include <cstddef>
#include <string>

#include "core/Error.h"

namespace quillex::sniff {

struct SampleBytes {
    std::string bytes;
    bool whole = false;  // the end of the source was reached
    core::Error error;
};

// Reads from fd until lines line ends have been seen (and one more line's bytes), the source
// ends, or limit bytes are read.
SampleBytes readSample(int fd, std::size_t lines, std::size_t limit = std::size_t{64} << 20);

}  // namespace quillex::sniff
