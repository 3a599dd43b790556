// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/LineFields.h"

#include <cstdint>

#include "core/CommaLines.h"
#include "core/ScanChoice.h"

namespace quillex::reformat {
namespace {

// Splits a one-line record into field table entries by running the shared comma walk with a row
// type that stores fields instead of writing text. The LineFields constructor picks the kernel
// once, by dialect and by whether AVX2 scanning is chosen, and split() then calls it through a
// pointer. The entries hold the pointers the walk hands over, not copies, so they are good only as
// long as the bytes they point at.
struct TableRow {
    FieldTable::Field* table;
    std::size_t room;
    std::size_t* count;

    static QUILLEX_INLINE char* begin(char* d) { return d; }
    static QUILLEX_INLINE char* end(char* d) { return d; }
    QUILLEX_INLINE bool refused() const { return *count > room; }
    QUILLEX_INLINE char* field(char* d, const char* text, std::size_t size, bool quoted) const {
        // Past the room nothing is stored but the count still rises: with room for 4, a fifth
        // field makes it 5 and refused() turns true, while exactly 4 still fit.
        if (*count < room) {
            FieldTable::Field& f = table[*count];
            f.size = std::uint32_t(size);  // a walked line is short
            f.unquoted = !quoted;
            f.data = text;
        }
        ++*count;
        return d;
    }
};

template <class Masks, bool Standard>
QUILLEX_INLINE bool splitWith(const char* p, std::size_t n, FieldTable::Field* table,
                              std::size_t room, std::size_t& count) {
    count = 0;
    const TableRow row{table, room, &count};
    // No output buffer is needed, as TableRow passes d back without writing through it. When the
    // result is false, the table and count may already hold part of the line.
    const core::BlockPass pass = core::commaLines<Masks, Standard>(p, n, nullptr, 1, nullptr, row);
    // Taken only when the walk reached the line's end: every byte but the one after it.
    return pass.records == 1 && pass.taken == n - 1;
}

template <bool Standard>
bool splitPlain(const char* p, std::size_t n, FieldTable::Field* table, std::size_t room,
                std::size_t& count) {
    return splitWith<core::Sse2Masks, Standard>(p, n, table, room, count);
}

#if QUILLEX_HAVE_AVX2_KERNELS
template <bool Standard>
QUILLEX_AVX2 bool splitAvx2(const char* p, std::size_t n, FieldTable::Field* table,
                            std::size_t room, std::size_t& count) {
    return splitWith<core::Avx2Masks, Standard>(p, n, table, room, count);
}
#endif

template <bool Standard>
LineFields::Kernel chooseSplit() {
#if QUILLEX_HAVE_AVX2_KERNELS
    if (core::scanWithAvx2()) return &splitAvx2<Standard>;
#endif
    return &splitPlain<Standard>;
}

}  // namespace

// The dialect becomes a template argument here, so no line has to test it again.
LineFields::LineFields(core::CommaDialect dialect)
    : kernel_(dialect == core::CommaDialect::Standard ? chooseSplit<true>()
                                                      : chooseSplit<false>()) {}

}  // namespace quillex::reformat
