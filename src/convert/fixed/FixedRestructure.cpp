// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/fixed/FixedRestructure.h"

#include <cstring>

#include "convert/fixed/FixedFields.h"

namespace quillex::convert {

FixedRestructure::FixedRestructure(Layout layout, core::ColumnUnit unit)
    : layout_(std::move(layout)), characters_(unit == core::ColumnUnit::Characters) {
    for (const LayoutRow& row : layout_.rows) {  // at most 201 * 2^48 each
        widths_ += row.width;
        lengths_ += row.length;
    }
    if (widths_ + lengths_ <= kOneClaimLimit) reach_ = shortFieldsReach(layout_);
    if (reach_ == 0) return;
    narrow_ = true;
    for (const LayoutRow& row : layout_.rows) {
        Step step{shortCutOf(row), std::uint32_t(row.width), row.align == Align::Left, {}};
        std::memset(step.fills, row.align == Align::Zero ? '0' : ' ', sizeof step.fills);
        steps_.push_back(step);
        narrow_ = narrow_ && row.width <= 16;
    }
}

void FixedRestructure::padded(std::string_view line, core::OutBuffer& out) const {
    if (reach_ == 0 || line.size() < reach_ || (characters_ && !core::isAscii(line)))
        return (*this)(line, out);
    // Every field lies in the line: no value is longer than its row's length.
    char* d = out.claim(widths_ + lengths_ + kSlack);
    if (narrow_) {
        // Fill of at most 16: a value and its fill are two 16-byte stores, in the order that
        // leaves each in place.
        for (const Step& step : steps_) {
            const ShortValue value = cutShort(line.data(), step.cut);
            const std::size_t fill = step.width > value.size ? step.width - value.size : 0;
            if (step.left) {
                std::memcpy(putShort(d, value), step.fills, 16);
                d += value.size + fill;
            } else {
                std::memcpy(d, step.fills, 16);
                d = putShort(d + fill, value);
            }
        }
    } else {
        for (const Step& step : steps_) {
            const ShortValue value = cutShort(line.data(), step.cut);
            const std::size_t fill = step.width > value.size ? step.width - value.size : 0;
            if (step.left) {
                d = putFill(putShort(d, value), ' ', fill);
            } else {
                d = putShort(putFill(d, step.fills[0], fill), value);
            }
        }
    }
    out.commit(d);
}

void FixedRestructure::operator()(std::string_view line, core::OutBuffer& out) const {
    const std::size_t rows = layout_.rows.size();
    if (rows == 0) return;
    if (characters_ && !core::isAscii(line)) return inCharacters(line, out);
    const char* const lineEnd = line.data() + line.size();
    // A field takes its width, or its value when that is longer: claim once per record
    // unless the layout is very wide.
    const std::size_t bound = widths_ + std::min(lengths_, rows * line.size());
    const bool oneClaim = bound <= kOneClaimLimit;
    char* d = oneClaim ? out.claim(bound + kSlack) : nullptr;
    for (const LayoutRow& row : layout_.rows) {
        const std::string_view value = trimmedFieldAt(line, row.start, row.length);
        const std::size_t fill = row.width > value.size() ? row.width - value.size() : 0;
        if (!oneClaim) d = out.claim(value.size() + fill + kSlack);
        d = putAligned(d, value, fill, row.align, lineEnd);
        if (!oneClaim) out.commit(d);
    }
    if (oneClaim) out.commit(d);
}

void FixedRestructure::inCharacters(std::string_view line, core::OutBuffer& out) const {
    // Fill is counted in characters; the values' bytes are no more than the line's per row.
    for (const LayoutRow& row : layout_.rows) {
        const std::string_view value = trimmedCharacterField(line, row.start, row.length);
        const std::size_t chars = core::characterCount(value);
        const std::size_t fill = row.width > chars ? row.width - chars : 0;
        char* d = out.claim(value.size() + fill + kSlack);
        out.commit(putAligned(d, value, fill, row.align, line.data() + line.size()));
    }
}

}  // namespace quillex::convert
