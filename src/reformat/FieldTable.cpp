// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/FieldTable.h"

namespace quillex::reformat {

void FieldTable::resize(std::size_t n, std::size_t count) {
    // The switch goes one way: nothing here sets wide_ back to false.
    if (!wide_ && n > wideFrom_) {
        // The entries so far move to the compact form; the narrow table is given back.
        codes_.resize(n);
        headers_.resize((n + kBlock - 1) / kBlock);
        overflow_.clear();
        for (std::size_t k = 0; k < count; ++k)
            encode(k, narrow_[k].data, narrow_[k].size, narrow_[k].unquoted, overflow_);
        std::vector<Field>().swap(narrow_);
        wide_ = true;
        decoded_ = kNone;
        return;
    }
    if (wide_) {
        codes_.resize(n);
        headers_.resize((n + kBlock - 1) / kBlock);
    } else {
        narrow_.resize(n);
    }
}

void FieldTable::decode(std::size_t b, std::size_t count) const {
    const std::size_t first = b * kBlock;
    const std::size_t n = std::min(kBlock, count - first);
    const Header& header = headers_[b];
    // Overflow entries lie in field order, so the block's first index and a step per marked code
    // find each one.
    const Field* overflow = overflow_.data() + header.firstOverflow;
    const char* p = header.base;
    for (std::size_t j = 0; j < n; ++j) {
        const std::uint16_t code = codes_[first + j];
        Field& field = decodedBlock_[j];
        if ((code & 0xff) == kOverflow) {
            field = *overflow++;
            p = field.data + field.size;
            continue;
        }
        field.size = code & 0xff;
        field.unquoted = (code & kUnquotedBit) != 0;
        // Gaps count from the previous value's end: code 0x8105 means size 5, gap 1, unquoted.
        field.data = p + (code >> 8 & kMaxGap);
        p = field.data + field.size;
    }
    decoded_ = b;
}

void FieldTable::rebase(std::size_t first, std::size_t count, const char* kept) {
    if (first >= count) return;
    if (!wide_) {
        for (std::size_t k = first; k < count; ++k) {
            narrow_[k].data = kept;
            kept += narrow_[k].size;
        }
        return;
    }
    // A code places its value after the one before it, so coding starts again at the start of
    // first's block; the entries from there are decoded (from the old overflow list) first.
    const std::size_t from = first - first % kBlock;
    rebased_.clear();
    for (std::size_t b = from; b < count; b += kBlock) {
        const Field* old = block(b / kBlock, count);
        rebased_.insert(rebased_.end(), old, old + std::min(kBlock, count - b));
    }
    overflow_.resize(headers_[from / kBlock].firstOverflow);
    for (std::size_t k = from; k < count; ++k) {
        Field& entry = rebased_[k - from];
        if (k >= first) {
            entry.data = kept;
            kept += entry.size;
        }
        encode(k, entry.data, entry.size, entry.unquoted, overflow_);
    }
    decoded_ = kNone;
}

}  // namespace quillex::reformat
