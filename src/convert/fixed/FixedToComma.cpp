// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/fixed/FixedToComma.h"

#include <algorithm>
#include <cstring>

#include "convert/fixed/FixedFields.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillex::convert {

FixedToComma::FixedToComma(Layout layout, core::CommaDialect dialect, core::ColumnUnit unit)
    : layout_(std::move(layout)),
      dialect_(dialect),
      characters_(unit == core::ColumnUnit::Characters) {
    for (const LayoutRow& row : layout_.rows) lengths_ += row.length;  // at most 201 * 2^48
    reach_ = shortFieldsReach(layout_);
    if (reach_ == 0) return;
    bool quoted = false;  // the row before
    for (const LayoutRow& row : layout_.rows) {
        Step step{shortCutOf(row), 0, {}, {}, 0};
        if (row.numeric) step.commaMarks = step.cut.mask;
        std::memset(step.syntax, row.numeric ? ',' : '"', sizeof step.syntax);
        if (quoted) step.before[step.beforeSize++] = '"';
        if (&row != &layout_.rows.front()) step.before[step.beforeSize++] = ',';
        if (!row.numeric) step.before[step.beforeSize++] = '"';
        quoted = !row.numeric;
        steps_.push_back(step);
    }
    closingQuote_ = quoted;
    room_ = lengths_ + 3 * steps_.size() + kSlack;
}

// Standard: the bits of the quotes in a step's field, and of the commas in a numeric one.
std::uint32_t FixedToComma::syntaxBits(const char* line, const Step& step) {
#if defined(__SSE2__)
    // One load and one mask for both bytes.
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + step.cut.offset));
    const __m128i other = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step.syntax));
    const __m128i hits =
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('"')), _mm_cmpeq_epi8(block, other));
    return std::uint32_t(_mm_movemask_epi8(hits)) & step.cut.mask;
#else
    return bytesEqual(line, step.cut, '"') | (bytesEqual(line, step.cut, ',') & step.commaMarks);
#endif
}

template <bool Standard>
bool FixedToComma::shortFields(std::string_view line, core::OutBuffer& out) const {
    // Every field lies in the line: no value is longer than its row's length (at most 16).
    char* const start = out.claim(room_);
    char* d = start;
    std::uint32_t syntax = 0;  // standard: a quote, or a comma in a numeric value
    for (const Step& step : steps_) {
        std::memcpy(d, step.before, 4);
        d += step.beforeSize;
        const ShortValue value = cutShort(line.data(), step.cut);
        if constexpr (Standard) syntax |= syntaxBits(line.data(), step);
        d = putShort(d, value);
    }
    *d = '"';
    d += closingQuote_;
    // Standard: such values are quoted one by one, and an empty record is one quoted value.
    if (Standard && (syntax || d == start)) return false;
    out.commit(d);
    return true;
}

void FixedToComma::padded(std::string_view line, core::OutBuffer& out) const {
    if (reach_ == 0 || line.size() < reach_ || (characters_ && !core::isAscii(line)))
        return (*this)(line, out);
    const bool done = dialect_ == core::CommaDialect::Classic ? shortFields<false>(line, out)
                                                              : shortFields<true>(line, out);
    if (!done) (*this)(line, out);
}

template <core::CommaDialect D, bool Characters>
void FixedToComma::write(std::string_view line, core::OutBuffer& out) const {
    constexpr bool kStandard = D == core::CommaDialect::Standard;
    const std::size_t rows = layout_.rows.size();
    if (rows == 0) return;
    // One claim per record unless it could be very long: no value is longer than its row's
    // length or than the line (twice that, standard, where every byte may be a doubled quote);
    // a character is at most four bytes.
    constexpr std::size_t kGrowth = kStandard ? 2 : 1;
    const std::size_t longest = Characters ? 4 * lengths_ : lengths_;
    const std::size_t bound = kGrowth * std::min(longest, rows * line.size()) + 3 * rows;
    const bool oneClaim = bound <= kOneClaimLimit;
    const char* const lineEnd = line.data() + line.size();
    char* d = oneClaim ? out.claim(bound + kSlack) : nullptr;
    bool first = true;
    for (const LayoutRow& row : layout_.rows) {
        const std::string_view value = Characters
                                           ? trimmedCharacterField(line, row.start, row.length)
                                           : trimmedFieldAt(line, row.start, row.length);
        if (!oneClaim) d = out.claim(kGrowth * value.size() + 3 + kSlack);
        *d = ',';
        d += !first;  // an empty numeric first field writes nothing, so count rows
        first = false;
        if constexpr (kStandard) {
            if (row.numeric ? core::holdsCommaSyntax(value)
                            : std::memchr(value.data(), '"', value.size()) != nullptr) {
                d = core::writeQuotedValue(d, value, D);
                if (!oneClaim) out.commit(d);
                continue;
            }
        }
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

template <bool Characters>
void FixedToComma::writeIn(std::string_view line, core::OutBuffer& out) const {
    // A line without a quote or a comma gives the same bytes in both dialects (it holds no CR
    // or LF either): the per-field tests are for the others.
    if (dialect_ == core::CommaDialect::Classic)
        return write<core::CommaDialect::Classic, Characters>(line, out);
    const std::size_t start = out.size();
    if (!line.empty() &&
        (std::memchr(line.data(), '"', line.size()) || std::memchr(line.data(), ',', line.size())))
        write<core::CommaDialect::Standard, Characters>(line, out);
    else
        write<core::CommaDialect::Classic, Characters>(line, out);
    // Standard readers take a blank line for no record at all: one empty value is quoted.
    if (out.size() == start && !layout_.rows.empty()) out.append("\"\"");
}

void FixedToComma::countQuotes(std::string_view line, core::AppendWriter& destination) const {
    if (dialect_ != core::CommaDialect::Classic || line.empty() ||
        !std::memchr(line.data(), '"', line.size())) [[likely]]
        return;
    const bool characters = characters_ && !core::isAscii(line);
    std::uint64_t count = 0;
    for (const LayoutRow& row : layout_.rows) {
        const std::string_view value = characters
                                           ? trimmedCharacterField(line, row.start, row.length)
                                           : trimmedFieldAt(line, row.start, row.length);
        count += std::memchr(value.data(), '"', value.size()) != nullptr;
    }
    destination.countQuotedValues(count);
}

void FixedToComma::operator()(std::string_view line, core::OutBuffer& out) const {
    if (characters_ && !core::isAscii(line)) return writeIn<true>(line, out);
    writeIn<false>(line, out);
}

}  // namespace quillex::convert
