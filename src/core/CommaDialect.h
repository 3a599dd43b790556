// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two ways of quoting comma-delimited fields. Classic: a quoted field runs to a quote
// followed by a comma, inner quotes are neither doubled nor collapsed (stored files and old
// programs rely on it). Standard (RFC 4180): inside quotes a quote is written doubled, so that
// today's spreadsheets and libraries read the values back. The readers take the dialect through
// CommaSplitter; the writers through what is below.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/OutBuffer.h"

namespace quillex::core {

enum class CommaDialect : std::uint8_t { Classic, Standard };

// "classic" or "standard", as the command line and the settings spell them.
inline std::optional<CommaDialect> commaDialectNamed(std::string_view name) {
    if (name == "classic") return CommaDialect::Classic;
    if (name == "standard") return CommaDialect::Standard;
    return std::nullopt;
}
inline std::string_view commaDialectName(CommaDialect dialect) {
    return dialect == CommaDialect::Standard ? "standard" : "classic";
}

// Standard: a value a method would write bare must be quoted when it holds one of these, or a
// reader would split it or take it for quoting.
inline bool holdsCommaSyntax(std::string_view value) {
    for (const char c : value)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

// The most a quoted value of n bytes takes: every byte a doubled quote, and the two quotes.
constexpr std::size_t quotedRoom(std::size_t n) {
    return 2 * n + 2;
}

// Writes value at d with each quote doubled and returns the end (room: 2 bytes per byte).
inline char* writeQuotesDoubled(char* d, std::string_view value) {
    // The bytes before the first quote go in one copy, like a classic value.
    const char* quote =
        value.empty() ? nullptr
                      : static_cast<const char*>(std::memchr(value.data(), '"', value.size()));
    const std::size_t plain = quote ? std::size_t(quote - value.data()) : value.size();
    if (plain) std::memcpy(d, value.data(), plain);
    d += plain;
    for (const char c : value.substr(plain)) {
        *d++ = c;
        if (c == '"') *d++ = '"';
    }
    return d;
}

// Writes value between double quotes at d (room: quotedRoom(value.size())) and returns the end:
// classic copies the value as it is, standard doubles each quote inside it.
inline char* writeQuotedValue(char* d, std::string_view value, CommaDialect dialect) {
    *d++ = '"';
    if (dialect == CommaDialect::Standard) {
        d = writeQuotesDoubled(d, value);
    } else {
        if (!value.empty()) std::memcpy(d, value.data(), value.size());
        d += value.size();
    }
    *d++ = '"';
    return d;
}

// Standard: doubles each quote of the text written at [begin, end), where it lies (room for as
// many bytes after end as it has quotes); returns the new end. For writers that build a value
// in place before they know what it holds.
inline char* doubleQuotesInPlace(char* begin, char* end) {
    std::size_t quotes = 0;
    for (const char* p = begin; p != end; ++p) quotes += *p == '"';
    char* const newEnd = end + quotes;
    for (char *from = end, *to = newEnd; quotes > 0;) {
        *--to = *--from;
        if (*from == '"') {
            *--to = '"';
            --quotes;
        }
    }
    return newEnd;
}

// Writes the fields of text between the occurrences of delimiter (found left to right, never
// overlapping; an empty delimiter makes the text one field) at d, each quote doubled, joined by
// "," and without the outer quotes, so that the text may be a piece of a longer line (cut where
// no delimiter straddles). Room: 3 bytes per byte of text. Returns the new end.
inline char* writeStandardFieldsInner(char* d, std::string_view text, std::string_view delimiter) {
    for (std::size_t from = 0;;) {
        const std::size_t at = delimiter.empty() ? text.npos : text.find(delimiter, from);
        const std::size_t end = at == text.npos ? text.size() : at;
        d = writeQuotesDoubled(d, text.substr(from, end - from));
        if (at == text.npos) return d;
        std::memcpy(d, "\",\"", 3);
        d += 3;
        from = at + delimiter.size();
    }
}

// Appends the fields of line between the occurrences of delimiter, each quoted by the standard
// rule, joined by commas.
inline void writeStandardFields(std::string_view line, std::string_view delimiter, OutBuffer& out) {
    // Worst case: every byte a delimiter or a doubled quote.
    char* d = out.claim(3 * line.size() + 2);
    *d++ = '"';
    d = writeStandardFieldsInner(d, line, delimiter);
    *d++ = '"';
    out.commit(d);
}

}  // namespace quillex::core
