// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/KeptLines.h"

#include <algorithm>

namespace quillex::reformat {

void KeptLines::append(std::string_view line, std::string_view end) {
    if (!bytes_.empty()) bytes_.resize(bytes_.size() - kPadding);
    starts_.push_back(bytes_.size());
    // One growth for the three parts: a single long line is not copied to a buffer twice its
    // size for its last few bytes.
    const std::size_t needed = bytes_.size() + line.size() + end.size() + kPadding;
    if (needed > bytes_.capacity()) bytes_.reserve(std::max(needed, 2 * bytes_.capacity()));
    bytes_.append(line).append(end).append(kPadding, '\0');
}

void KeptLines::clear() {
    bytes_.clear();
    starts_.clear();
}

}  // namespace quillex::reformat
