#include "convert/fixed/FixedToComma.h"

#include <algorithm>

#include "convert/fixed/FixedFields.h"

namespace quillex::convert {

FixedToComma::FixedToComma(Layout layout) : layout_(std::move(layout)) {
    for (const LayoutRow& row : layout_.rows) lengths_ += row.length;  // at most 201 * 2^31
}

void FixedToComma::operator()(std::string_view line, core::OutBuffer& out) const {
    const std::size_t rows = layout_.rows.size();
    if (rows == 0) return;
    // One claim per record unless it could be very long: no value is longer than its row's
    // length or than the line.
    const std::size_t bound = std::min(lengths_, rows * line.size()) + 3 * rows;
    const bool oneClaim = bound <= kOneClaimLimit;
    const char* const lineEnd = line.data() + line.size();
    char* d = oneClaim ? out.claim(bound + kSlack) : nullptr;
    bool first = true;
    for (const LayoutRow& row : layout_.rows) {
        const std::string_view value = trimmedFieldAt(line, row.start, row.length);
        if (!oneClaim) d = out.claim(value.size() + 3 + kSlack);
        *d = ',';
        d += !first;  // an empty numeric first field writes nothing, so count rows
        first = false;
        if (row.numeric) {
            d = putBytes(d, value, lineEnd);
        } else {
            *d++ = '"';
            d = putBytes(d, value, lineEnd);
            *d++ = '"';
        }
        if (!oneClaim) out.commit(d);
    }
    if (oneClaim) out.commit(d);
}

}  // namespace quillex::convert
