// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/PassThroughLine.h"

#include <cstring>
#include <string_view>

#include "core/CommaLines.h"
#include "core/ScanChoice.h"
#include "reformat/BlankLine.h"
#include "reformat/FieldWrites.h"
#include "reformat/NumberText.h"

namespace quillex::reformat {
namespace {

// What the row keeps while the kernel walks the record.
struct WalkState {
    std::size_t rows;
    std::size_t capacity;
    std::size_t field = 0;
    std::size_t quotedFields = 0;
    std::uint64_t quotedValues = 0;
};

// Writes a field its own row passes on: as it stands in the line (with its quotes when it had
// them) when quoted or a number, quoted otherwise. Clean: no value holds a quote (every quote of
// the line opens or closes a quoted field), so none is looked for; the caller checks that
// afterwards.
template <class Masks, bool Standard, bool Clean>
QUILLEX_INLINE char* writeOwnField(char* d, const char* text, std::size_t size, bool quoted,
                                   std::uint64_t& quotedValues) {
    const std::string_view value(text, size);
    if constexpr (!Clean && !Standard) quotedValues += holdsQuotePadded(value);
    if (quoted || isBareNumberPadded(value)) {
        const std::size_t q = quoted;
        d = Masks::copyRun(d, text - q, size + 2 * q);
    } else if (Standard && !Clean && holdsQuotePadded(value)) {
        d = core::writeQuotedValue(d, value, core::CommaDialect::Standard);
    } else {
        *d++ = '"';
        d = Masks::copyRun(d, text, size);
        *d++ = '"';
    }
    *d++ = ',';
    return d;
}

template <class Masks, bool Standard, bool Clean>
struct PassThroughRow {
    WalkState* state;

    static QUILLEX_INLINE char* begin(char* d) { return d; }
    static QUILLEX_INLINE char* end(char* d) { return d; }
    QUILLEX_INLINE bool refused() const { return state->field > state->capacity; }

    QUILLEX_INLINE char* field(char* d, const char* text, std::size_t size, bool quoted) const {
        WalkState& s = *state;
        s.quotedFields += quoted;
        if (s.field++ >= s.rows) return d;  // no row takes it
        return writeOwnField<Masks, Standard, Clean>(d, text, size, quoted, s.quotedValues);
    }
};

// The quotes among the first n bytes at p.
template <class Masks>
QUILLEX_INLINE std::size_t quotesIn(const char* p, std::size_t n) {
    std::size_t quotes = 0;
    for (std::size_t at = 0; at < n; at += 64) {
        std::uint64_t bits = Masks::template of<true>(p + at, '"').quotes;
        if (n - at < 64) bits &= (std::uint64_t{1} << (n - at)) - 1;
        quotes += std::size_t(__builtin_popcountll(bits));
    }
    return quotes;
}

template <class Masks, bool Standard, bool Clean>
QUILLEX_INLINE char* walkWith(const char* p, std::size_t n, char* d, WalkState& state) {
    const PassThroughRow<Masks, Standard, Clean> row{&state};
    const core::BlockPass pass = core::commaLines<Masks, Standard>(p, n, d, 1, nullptr, row);
    // Taken only when the walk reached the line's end: every byte but the one after it.
    return pass.records == 1 && pass.taken == n - 1 ? pass.out : nullptr;
}

template <class Masks, bool Standard>
QUILLEX_INLINE bool walk(const char* p, std::size_t n, char* d, std::size_t rows,
                         std::size_t capacity, PassThroughLine::Written& written) {
    WalkState state{rows, capacity};
    char* end = walkWith<Masks, Standard, true>(p, n, d, state);
    if (!end) return false;
    // Most records' quotes all open or close quoted fields (line ends are no quotes); the
    // others are walked again, their values looked at for quotes.
    if (quotesIn<Masks>(p, n - 1) != 2 * state.quotedFields) {
        state = {rows, capacity};
        end = walkWith<Masks, Standard, false>(p, n, d, state);
        if (!end) return false;
    }
    written.end = end;
    written.fields = state.field;
    written.quotedValues = state.quotedValues;
    return true;
}

template <bool Standard>
bool walkPlain(const char* p, std::size_t n, char* d, std::size_t rows, std::size_t capacity,
               PassThroughLine::Written& written) {
    return walk<core::Sse2Masks, Standard>(p, n, d, rows, capacity, written);
}

#if QUILLEX_HAVE_AVX2_KERNELS
template <bool Standard>
QUILLEX_AVX2 bool walkAvx2(const char* p, std::size_t n, char* d, std::size_t rows,
                           std::size_t capacity, PassThroughLine::Written& written) {
    return walk<core::Avx2Masks, Standard>(p, n, d, rows, capacity, written);
}
#endif

template <bool Standard>
PassThroughLine::Kernel chooseWalk() {
#if QUILLEX_HAVE_AVX2_KERNELS
    if (core::scanWithAvx2()) return &walkAvx2<Standard>;
#endif
    return &walkPlain<Standard>;
}

// What the block row keeps while the kernel walks many records: the counts of the records taken
// and of the one being walked, which a refused record does not add.
struct LinesState {
    std::size_t rows;
    std::size_t capacity;
    std::size_t field = 0;
    char* rowStart = nullptr;
    std::size_t quotedFields = 0;
    std::uint64_t quotedValues = 0;
    std::size_t recordQuotedFields = 0;
    std::uint64_t recordQuotedValues = 0;
};

template <class Masks, bool Standard, bool Clean>
struct PassThroughLinesRow {
    LinesState* state;

    QUILLEX_INLINE char* begin(char* d) const {
        LinesState& s = *state;
        s.field = 0;
        s.recordQuotedFields = 0;
        s.recordQuotedValues = 0;
        s.rowStart = d;
        return d;
    }
    QUILLEX_INLINE char* field(char* d, const char* text, std::size_t size, bool quoted) const {
        LinesState& s = *state;
        s.recordQuotedFields += quoted;
        if (s.field++ >= s.rows) return d;  // no row takes it
        return writeOwnField<Masks, Standard, Clean>(d, text, size, quoted, s.recordQuotedValues);
    }
    QUILLEX_INLINE bool refused(const char* line, const char* lineEnd, char* rowStart,
                                char* d) const {
        const LinesState& s = *state;
        if (s.field > s.capacity) return true;
        const std::size_t size = std::size_t(lineEnd - line);
        if (isBlankLine(std::string_view(line, size))) return true;  // no record: the step's
        // Its empty values, its line end and a standard empty record's quotes must fit.
        const std::size_t empties = s.field < s.rows ? 3 * (s.rows - s.field) : 0;
        return std::size_t(d - rowStart) + empties + 4 >
               PassThroughLines::kRoomPerByte * (size + 1);
    }
    QUILLEX_INLINE char* end(char* d) const {
        LinesState& s = *state;
        for (std::size_t k = s.field; k < s.rows; ++k) {
            std::memcpy(d, "\"\",", 3);
            d += 3;
        }
        --d;  // the last field's comma
        // Standard readers take a blank line for no record at all: one empty value is quoted.
        if (Standard && d == s.rowStart) {
            std::memcpy(d, "\"\"", 2);
            d += 2;
        }
        std::memcpy(d, "\r\n", 2);
        s.quotedFields += s.recordQuotedFields;
        s.quotedValues += s.recordQuotedValues;
        return d + 2;
    }
};

template <class Masks, bool Standard, bool Clean>
QUILLEX_INLINE core::BlockPass linesWith(const char* p, std::size_t n, char* d, std::size_t most,
                                         std::uint32_t* ends, LinesState& state) {
    const PassThroughLinesRow<Masks, Standard, Clean> row{&state};
    return core::commaLines<Masks, Standard>(p, n, d, most, ends, row);
}

template <class Masks, bool Standard>
QUILLEX_INLINE core::BlockPass lines(const char* p, std::size_t n, char* d, std::size_t most,
                                     std::uint32_t* ends, std::size_t rows, std::size_t capacity,
                                     std::uint64_t* quotedValues) {
    LinesState state{rows, capacity};
    core::BlockPass pass = linesWith<Masks, Standard, true>(p, n, d, most, ends, state);
    // As for one line: when a quote lies inside a value, the records are walked again.
    if (pass.records != 0 && quotesIn<Masks>(p, pass.taken) != 2 * state.quotedFields) {
        state = {rows, capacity};
        pass = linesWith<Masks, Standard, false>(p, n, d, pass.records, ends, state);
    }
    *quotedValues = state.quotedValues;
    return pass;
}

template <bool Standard>
core::BlockPass linesPlain(const char* p, std::size_t n, char* d, std::size_t most,
                           std::uint32_t* ends, std::size_t rows, std::size_t capacity,
                           std::uint64_t* quotedValues) {
    return lines<core::Sse2Masks, Standard>(p, n, d, most, ends, rows, capacity, quotedValues);
}

#if QUILLEX_HAVE_AVX2_KERNELS
template <bool Standard>
QUILLEX_AVX2 core::BlockPass linesAvx2(const char* p, std::size_t n, char* d, std::size_t most,
                                       std::uint32_t* ends, std::size_t rows, std::size_t capacity,
                                       std::uint64_t* quotedValues) {
    return lines<core::Avx2Masks, Standard>(p, n, d, most, ends, rows, capacity, quotedValues);
}
#endif

template <bool Standard>
PassThroughLines::Kernel chooseLines() {
#if QUILLEX_HAVE_AVX2_KERNELS
    if (core::scanWithAvx2()) return &linesAvx2<Standard>;
#endif
    return &linesPlain<Standard>;
}

}  // namespace

PassThroughLine::PassThroughLine(core::CommaDialect dialect, std::size_t rows, std::size_t capacity)
    : kernel_(dialect == core::CommaDialect::Standard ? chooseWalk<true>() : chooseWalk<false>()),
      rows_(rows),
      capacity_(capacity) {}

PassThroughLines::PassThroughLines(core::CommaDialect dialect, std::size_t rows,
                                   std::size_t capacity)
    : kernel_(dialect == core::CommaDialect::Standard ? chooseLines<true>() : chooseLines<false>()),
      rows_(rows),
      capacity_(capacity) {}

}  // namespace quillex::reformat
