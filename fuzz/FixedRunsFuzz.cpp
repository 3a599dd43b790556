// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-width runs on short inputs: the first part is the layout file, read in each syntax,
// the second part the source.
#include "FixedRuns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [layout, source] = quillex::fuzz::splitParts(quillex::fuzz::bytesOf(data, size));
    quillex::fuzz::fixedruns::checkRuns(layout, source);
    return 0;
}
