// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Guesses how a source is laid out from its first records: character set, line ends, kind,
// delimiter and quoting or fixed-width columns, header. Qt-free: a window hands it the bytes
// of its sample, the command line the bytes it read.
#include <string>
#include <string_view>

#include "sniff/SniffResult.h"

namespace quillex::sniff {

struct SniffOptions {
    std::size_t maxRecords = 1000;
    bool wholeSource = true;  // the bytes are the whole source, not its first part
};

struct Sniffed {
    Result result;
    std::string problem;  // why the bytes cannot be read as text records; empty when they can
    bool ok() const { return problem.empty(); }
};

Sniffed sniffBytes(std::string_view bytes, const SniffOptions& options = {});

}  // namespace quillex::sniff
