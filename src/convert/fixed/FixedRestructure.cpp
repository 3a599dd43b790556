// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/fixed/FixedRestructure.h"

#include <cstring>

#include "convert/fixed/FixedFields.h"
#include "core/BlockLineRun.h"
#include "core/ByteMasks.h"
#include "core/ScanChoice.h"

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

QUILLEX_INLINE char* FixedRestructure::narrowRecord(const Step* steps, const Step* stepsEnd,
                                                    const char* line, char* d) {
    // Fill of at most 16: a value and its fill are two 16-byte stores, in the order that leaves
    // each in place.
    for (const Step* step = steps; step != stepsEnd; ++step) {
        const ShortValue value = cutShort(line, step->cut);
        const std::size_t fill = step->width > value.size ? step->width - value.size : 0;
        if (step->left) {
            std::memcpy(putShort(d, value), step->fills, 16);
            d += value.size + fill;
        } else {
            std::memcpy(d, step->fills, 16);
            d = putShort(d + fill, value);
        }
    }
    return d;
}

void FixedRestructure::padded(std::string_view line, core::OutBuffer& out) const {
    if (reach_ == 0 || line.size() < reach_ || (characters_ && !core::isAscii(line)))
        return (*this)(line, out);
    // Every field lies in the line: no value is longer than its row's length.
    char* d = out.claim(widths_ + lengths_ + kSlack);
    if (narrow_) {
        d = narrowRecord(steps_.data(), steps_.data() + steps_.size(), line.data(), d);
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

// Whole lines at the front of the bytes read, each a record of narrow rows: the line ends come
// from one mask per 64 bytes. A line too short for the rows ends the pass (the line converter
// takes it).
class FixedRestructure::Lines {
  public:
    // What a byte of source may give: a record and its line end for the line's reach_ bytes
    // and its end (a layout that gives more takes no pass).
    static constexpr std::size_t kRoomPerByte = 4;
    static constexpr std::size_t kRoom = 64;
    using Kernel = core::BlockPass (*)(const Lines&, const char*, std::size_t, char*, std::size_t,
                                       std::uint32_t*);

    static bool takes(const FixedRestructure& convert) {
        return convert.narrow_ && !convert.characters_ && convert.reach_ != 0 &&
               convert.widths_ + convert.lengths_ + 2 <= kRoomPerByte * (convert.reach_ + 1);
    }
    explicit Lines(const FixedRestructure& convert)
        : steps_(convert.steps_), reach_(convert.reach_), kernel_(choose()) {}

    core::BlockPass operator()(const char* p, std::size_t n, char* d, std::size_t most,
                               std::uint32_t* ends) const {
        return kernel_(*this, p, n, d, most, ends);
    }

  private:
    template <class Masks>
    static QUILLEX_INLINE core::BlockPass pass(const Lines& lines, const char* const p,
                                               const std::size_t n, char* d, const std::size_t most,
                                               std::uint32_t* const ends) {
        // Locals: stores through d may alias the members.
        const Step* const steps = lines.steps_.data();
        const Step* const stepsEnd = steps + lines.steps_.size();
        const std::size_t reach = lines.reach_;
        const char* const end = p + n;
        char* const start = d;
        const char* line = p;
        std::size_t records = 0;
        char* out = d;
        const auto done = [&] { return core::BlockPass{std::size_t(line - p), records, out}; };
        for (const char* base = p; base < end; base += 64) {
            std::uint64_t lineEnds = Masks::template of<false>(base, '\n').ends;
            lineEnds &= core::bitsBefore(base, end) & core::bitsFrom(base, line);
            while (lineEnds) {
                const char* const at = base + __builtin_ctzll(lineEnds);
                lineEnds &= lineEnds - 1;
                if (std::size_t(at - line) < reach || end - at < 2) return done();
                d = narrowRecord(steps, stepsEnd, line, d);
                std::memcpy(d, "\r\n", 2);
                d += 2;
                const bool crlf = *at == '\r' && at[1] == '\n';
                lineEnds &= lineEnds - crlf;  // the LF, when it is in this block
                line = at + 1 + crlf;
                out = d;
                if (ends) ends[records] = std::uint32_t(d - start);
                if (++records == most) return done();
            }
        }
        return done();
    }
    static core::BlockPass plain(const Lines& lines, const char* p, std::size_t n, char* d,
                                 std::size_t most, std::uint32_t* ends) {
        return pass<core::Sse2Masks>(lines, p, n, d, most, ends);
    }
#if QUILLEX_HAVE_AVX2_KERNELS
    static QUILLEX_AVX2 core::BlockPass avx2(const Lines& lines, const char* p, std::size_t n,
                                             char* d, std::size_t most, std::uint32_t* ends) {
        return pass<core::Avx2Masks>(lines, p, n, d, most, ends);
    }
#endif
    static Kernel choose() {
#if QUILLEX_HAVE_AVX2_KERNELS
        if (core::scanWithAvx2()) return &avx2;
#endif
        return &plain;
    }

    std::vector<Step> steps_;
    std::size_t reach_;
    Kernel kernel_;
};

std::unique_ptr<core::RecordRun> FixedRestructure::makeRun(core::LineReader& source,
                                                           core::AppendWriter& destination,
                                                           FixedRestructure convert) {
    if (!Lines::takes(convert))
        return std::make_unique<core::LineByLineRun<FixedRestructure>>(source, destination,
                                                                       std::move(convert));
    Lines lines(convert);
    return std::make_unique<core::BlockLineRun<FixedRestructure, Lines>>(
        source, destination, std::move(convert), std::move(lines));
}

}  // namespace quillex::convert
