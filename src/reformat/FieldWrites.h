// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the reformat run writes a field into the record the destination builds, with its comma.
// Every write first lets a record that has outgrown the writer's buffer go out in pieces, so
// that memory is bounded by the record read, not by the record written.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/AppendWriter.h"
#include "core/CommaDialect.h"
#include "core/OutBuffer.h"

namespace quillex::reformat {

// Every write of a field starts with this: a record that has outgrown the writer's buffer goes
// out in pieces, before a field, so that the buffer keeps the last field's comma.
inline core::OutBuffer& fieldRoom(core::AppendWriter& destination) {
    destination.writeLongRecordPart();
    return destination.buffer();
}

// Bytes copied per piece of a value longer than the writer's buffer.
constexpr std::size_t kPiece = core::AppendWriter::kFlushThreshold;

// Copies bytes to the record, a run longer than the writer's buffer in pieces written out on
// the way, so that it is never held whole.
void appendInPieces(core::AppendWriter& destination, std::string_view bytes);
// A classic quoted value longer than the writer's buffer, copied as it is: in pieces.
void writeLongQuoted(core::AppendWriter& destination, std::string_view value);

// Classic quoting leaves a quote inside a value as it is, which most readers misread: such
// values are counted for the note at the end of the run.
inline void countQuote(core::AppendWriter& destination, std::string_view value,
                       core::CommaDialect dialect) {
    if (dialect == core::CommaDialect::Classic && !value.empty() &&
        std::memchr(value.data(), '"', value.size())) [[unlikely]]
        destination.countQuotedValues(1);
}

// True when a value followed by at least 16 readable bytes (a value in the line) holds a quote:
// a short value is searched in one 16-byte block instead of a call of memchr.
inline bool holdsQuotePadded(std::string_view value) {
    const std::size_t n = value.size();
#if defined(__SSE2__)
    if (n <= 16) {
        if (n == 0) return false;  // an empty value may have no address
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data()));
        const unsigned quotes =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('"'))));
        return (quotes & ((1u << n) - 1)) != 0;
    }
#endif
    return n != 0 && std::memchr(value.data(), '"', n) != nullptr;
}

// countQuote for a value followed by at least 16 readable bytes.
inline void countQuotePadded(core::AppendWriter& destination, std::string_view value,
                             core::CommaDialect dialect) {
    if (dialect == core::CommaDialect::Classic && holdsQuotePadded(value)) [[unlikely]]
        destination.countQuotedValues(1);
}

// The value bare and its comma.
inline void writeBare(core::AppendWriter& destination, std::string_view value,
                      core::CommaDialect dialect) {
    countQuote(destination, value, dialect);
    core::OutBuffer& out = fieldRoom(destination);
    char* d = out.claim(value.size() + 1);
    if (!value.empty()) std::memcpy(d, value.data(), value.size());
    d[value.size()] = ',';
    out.commit(d + value.size() + 1);
}

// writeQuoted for a value whose quotes the caller has counted (countQuotePadded).
inline void writeQuotedCounted(core::AppendWriter& destination, std::string_view value,
                               core::CommaDialect dialect) {
    if (value.size() > kPiece && dialect == core::CommaDialect::Classic) [[unlikely]]
        return writeLongQuoted(destination, value);
    core::OutBuffer& out = fieldRoom(destination);
    char* d = out.claim(core::quotedRoom(value.size()) + 1);
    d = core::writeQuotedValue(d, value, dialect);
    *d++ = ',';
    out.commit(d);
}

// The value in double quotes, as the dialect writes them, and its comma.
inline void writeQuoted(core::AppendWriter& destination, std::string_view value,
                        core::CommaDialect dialect) {
    countQuote(destination, value, dialect);
    writeQuotedCounted(destination, value, dialect);
}

// A value written straight into the record between its quotes, and its comma: write(d) puts at
// most size bytes at d (with extra bytes of room past them) and returns their end; the standard
// dialect then doubles the quotes among them.
template <class Write>
inline void writeInQuotes(core::AppendWriter& destination, std::size_t size, std::size_t extra,
                          core::CommaDialect dialect, Write&& write) {
    core::OutBuffer& out = fieldRoom(destination);
    // At least 16 bytes of room past the value, for the quick look for a quote.
    char* d = out.claim(core::quotedRoom(size) + 1 + std::max<std::size_t>(extra, 16));
    *d++ = '"';
    char* const begin = d;
    d = write(d);
    // Most values hold no quote: one look at a short one says so.
    if (holdsQuotePadded(std::string_view(begin, std::size_t(d - begin)))) [[unlikely]] {
        if (dialect == core::CommaDialect::Standard)
            d = core::doubleQuotesInPlace(begin, d);
        else
            destination.countQuotedValues(1);
    }
    *d++ = '"';
    *d++ = ',';
    out.commit(d);
}

}  // namespace quillex::reformat
