// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain readings of the rules the engines share, for the fuzz targets to check them against:
// lines ending at CR LF, a lone CR or a lone LF, and the comma-delimited field rule. Written to
// be read, not to be fast, except where a long source made a byte loop under coverage tracing
// too slow.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"

namespace quillex::fuzz {

// The first c at or after from, or the size.
inline std::size_t find(std::string_view bytes, char c, std::size_t from) {
    const void* at =
        from < bytes.size() ? std::memchr(bytes.data() + from, c, bytes.size() - from) : nullptr;
    return at ? std::size_t(static_cast<const char*>(at) - bytes.data()) : bytes.size();
}

struct PlainLine {
    std::string_view text;
    std::size_t endLength = 0;  // 0 for a last line without an end, else 1 or 2
};

// Without the spaces at either end (only spaces: tabs stay).
inline std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A UTF-8 byte order mark at the very start of a source is not data.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline std::size_t leadingMark(std::string_view bytes) {
    return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
}

// Calls line(PlainLine) for each line, in order (a leading byte order mark left out).
template <class OnLine>
void forEachPlainLine(std::string_view bytes, OnLine&& line) {
    bytes.remove_prefix(leadingMark(bytes));
    const std::size_t n = bytes.size();
    std::size_t cr = find(bytes, '\r', 0), lf = find(bytes, '\n', 0);
    for (std::size_t at = 0; at < n;) {
        if (cr < at) cr = find(bytes, '\r', at);
        if (lf < at) lf = find(bytes, '\n', at);
        const std::size_t end = std::min(cr, lf);
        std::size_t endLength = 0;
        if (end < n) endLength = end == cr && lf == end + 1 && lf < n ? 2 : 1;
        line(PlainLine{bytes.substr(at, end - at), endLength});
        at = end + endLength;
    }
}

inline std::vector<PlainLine> plainLines(std::string_view bytes) {
    std::vector<PlainLine> lines;
    forEachPlainLine(bytes, [&](const PlainLine& line) { lines.push_back(line); });
    return lines;
}

// The lines' text alone.
inline std::vector<std::string_view> plainLineTexts(std::string_view bytes) {
    std::vector<std::string_view> lines;
    forEachPlainLine(bytes, [&](const PlainLine& line) { lines.push_back(line.text); });
    return lines;
}

// The CR LF pairs in output, checking that CR and LF appear nowhere else.
inline std::size_t crLfPairs(std::string_view output) {
    std::size_t pairs = 0;
    for (std::size_t cr = find(output, '\r', 0); cr < output.size();
         cr = find(output, '\r', cr + 1)) {
        QUILLEX_FUZZ_CHECK(cr + 1 < output.size() && output[cr + 1] == '\n');
        ++pairs;
    }
    std::size_t lineFeeds = 0;
    for (std::size_t lf = find(output, '\n', 0); lf < output.size();
         lf = find(output, '\n', lf + 1))
        ++lineFeeds;
    QUILLEX_FUZZ_CHECK(lineFeeds == pairs);
    return pairs;
}

// Records as written: CR and LF only as CR LF pairs, and the output, if any, ends with one.
// Returns the records.
inline std::size_t crLfRecords(std::string_view output) {
    const std::size_t pairs = crLfPairs(output);
    QUILLEX_FUZZ_CHECK(output.empty() || output.ends_with("\r\n"));
    return pairs;
}

struct PlainField {
    std::string value;
    bool quoted = false;
};

struct PlainRecordEnd {
    bool unclosedAtEnd = false;  // the source ended inside a quoted field, the last one given
    std::size_t linesTaken = 1;  // the first line included
};

// The comma field rule as it reads: a field off the front of the remainder; an unquoted one
// runs to the next comma; a quoted one to a quote-comma pair or a quote that ends the
// remainder, else nextLine(std::string_view&) is joined with CR LF and it is read again; when
// there is no next line it closes with the text gathered. Each field goes to field(PlainField&&),
// which returns false to stop the reading there.
template <class NextLine, class OnField>
PlainRecordEnd plainCommaRecord(std::string_view first, NextLine&& nextLine, OnField&& field) {
    PlainRecordEnd end;
    std::string text(first);
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '"') {
            const std::size_t comma = text.find(',', pos);
            const std::size_t stop = comma == std::string::npos ? text.size() : comma;
            if (!field(PlainField{text.substr(pos, stop - pos), false})) return end;
            pos = comma == std::string::npos ? text.size() : comma + 1;
            continue;
        }
        for (;;) {
            const std::size_t pair = text.find("\",", pos + 1);
            if (pair != std::string::npos) {
                if (!field(PlainField{text.substr(pos + 1, pair - pos - 1), true})) return end;
                pos = pair + 2;
                break;
            }
            if (text.size() - pos >= 2 && text.back() == '"') {
                if (!field(PlainField{text.substr(pos + 1, text.size() - pos - 2), true}))
                    return end;
                pos = text.size();
                break;
            }
            std::string_view line;
            if (!nextLine(line)) {
                end.unclosedAtEnd = true;
                field(PlainField{text.substr(pos + 1), true});
                return end;
            }
            text.append("\r\n").append(line);
            ++end.linesTaken;
        }
    }
    return end;
}

// The standard (RFC 4180) reading, a character at a time: a quoted field runs to a quote that
// is not doubled ("" is one quote), over line ends (joined by lineEnd(), the end of the line
// nextLine gave last, or of the first line before any), and what follows its
// closing quote up to the next comma is kept; a comma that ends the text is followed by one
// more, empty, field; an empty first line has no field.
template <class NextLine, class LineEnd, class OnField>
PlainRecordEnd plainStandardCommaRecord(std::string_view first, NextLine&& nextLine,
                                        LineEnd&& lineEnd, OnField&& field) {
    PlainRecordEnd end;
    std::string line(first);
    if (line.empty()) return end;
    std::size_t i = 0;
    for (;;) {
        PlainField f;
        if (i < line.size() && line[i] == '"') {
            f.quoted = true;
            ++i;
            for (;;) {
                if (i == line.size()) {
                    const std::string joint(lineEnd());
                    std::string_view next;
                    if (!nextLine(next)) {
                        end.unclosedAtEnd = true;
                        field(std::move(f));
                        return end;
                    }
                    f.value.append(joint);
                    line.assign(next);
                    i = 0;
                    ++end.linesTaken;
                    continue;
                }
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        f.value.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                f.value.push_back(line[i++]);
            }
        }
        while (i < line.size() && line[i] != ',') f.value.push_back(line[i++]);
        if (!field(std::move(f))) return end;
        if (i == line.size()) return end;
        ++i;  // the comma: another field follows, empty when the text ends here
    }
}

}  // namespace quillex::fuzz
