// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/Encoding.h"

#include <algorithm>
#include <cstdint>

namespace quillex::sniff {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool startsWith(std::string_view bytes, std::string_view prefix) {
    // substr stops at the end of the bytes, so a sample shorter than the prefix simply compares
    // unequal.
    return bytes.substr(0, prefix.size()) == prefix;
}

// Zero bytes at odd offsets in most of the first units: ASCII text in UTF-16LE (even: BE).
// Returns 0 (neither), 1 (LE) or 2 (BE).
int utf16WithoutMark(std::string_view bytes) {
    // Looks at up to 8192 bytes; an odd last byte is left out.
    const std::size_t units = std::min<std::size_t>(bytes.size() / 2, 4096);
    if (units < 2) return 0;
    std::size_t zeroLow = 0, zeroHigh = 0;
    for (std::size_t i = 0; i < units; ++i) {
        // "A" is 41 00 in little-endian and 00 41 in big-endian, so even offsets feed zeroHigh and
        // odd ones zeroLow.
        if (bytes[2 * i] == 0) ++zeroHigh;
        if (bytes[2 * i + 1] == 0) ++zeroLow;
    }
    // Of 100 units at least 70 must have the zero on one side and at most 9 on the other. Data
    // full of zeros on both sides is therefore neither.
    if (zeroLow * 10 >= units * 7 && zeroHigh * 10 < units) return 1;
    if (zeroHigh * 10 >= units * 7 && zeroLow * 10 < units) return 2;
    return 0;
}

// 0: not UTF-8; 1: ASCII only; 2: UTF-8 with multi-byte characters.
int utf8Shape(std::string_view bytes, bool whole) {
    bool multi = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t more = 0;
        std::uint32_t low = 0;
        // C0 and C1 could only start overlong forms, and bytes above F4 only values past 10FFFF,
        // so they are refused at once. low is the smallest value that needs this length.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            low = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            low = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            low = 0x10000;
        } else {
            return 0;
        }
        if (i + more >= n) {
            // A character cut by the end of a sample is no proof against UTF-8.
            if (whole) return 0;
            for (std::size_t k = i + 1; k < n; ++k)
                if ((p[k] & 0xC0) != 0x80) return 0;
            break;
        }
        // The mask keeps the lead byte's value bits: 0x1F, 0x0F or 0x07 for one, two or three more
        // bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        std::uint32_t value = c & (0x3F >> more);
        for (std::size_t k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return 0;
            value = (value << 6) | (p[i + k] & 0x3F);
        }
        // Refuses overlong forms, such as E0 80 80 for 0, and the surrogates, which UTF-8 may not
        // hold.
        if (value < low || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
        multi = true;
        i += more + 1;
    }
    return multi ? 2 : 1;
}

// Does not check code itself: the caller must have replaced surrogates and kept to 10FFFF.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2 + 16);
    // Reads two bytes from i, so each use must first make sure that i + 1 is inside the sample.
    const auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto a = std::uint8_t(bytes[i]), b = std::uint8_t(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t code = unit(i);
        // A pair is joined only when its second unit is complete. D83D DE00 gives 0x10000 + 0xF400
        // + 0x200 = 0x1F600, and the extra step skips the second unit.
        if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t next = unit(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
                i += 2;
            }
        }
        // A joined pair is above this range by now, so only a surrogate without its partner
        // becomes the replacement character.
        if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
        appendUtf8(out, code);
    }
    return out;
}

}  // namespace

// The order matters: a byte order mark settles the matter first, and UTF-16 is tried before UTF-8
// because ASCII text in UTF-16 has only bytes below 0x80 and would pass as ASCII.
Encoding detectEncoding(std::string_view bytes, bool whole) {
    Encoding found;
    if (startsWith(bytes, kUtf8Mark)) {
        found.charset = Charset::Utf8;
        found.byteOrderMark = true;
        return found;
    }
    if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) {
        found.charset = bytes[0] == '\xFF' ? Charset::Utf16LE : Charset::Utf16BE;
        found.byteOrderMark = true;
        return found;
    }
    if (const int utf16 = utf16WithoutMark(bytes)) {
        found.charset = utf16 == 1 ? Charset::Utf16LE : Charset::Utf16BE;
        found.guessed = true;
        return found;
    }
    switch (utf8Shape(bytes, whole)) {
        case 1:
            found.charset = Charset::Ascii;
            // Bytes not read may hold others.
            found.guessed = !whole;
            break;
        case 2:
            found.charset = Charset::Utf8;
            found.guessed = !whole;
            break;
        default:
            // Any byte is a Windows-1252 character (or one of its neighbours'): never proven.
            found.charset = Charset::Windows1252;
            found.guessed = true;
            break;
    }
    return found;
}

std::string workingText(std::string_view bytes, const Encoding& encoding) {
    switch (encoding.charset) {
        case Charset::Utf16LE:
        case Charset::Utf16BE:
            return utf16ToUtf8(bytes.substr(encoding.byteOrderMark ? 2 : 0),
                               encoding.charset == Charset::Utf16BE);
        default:
            // Other character sets are not converted: Windows-1252 bytes come out as they went in.
            return std::string(bytes.substr(encoding.byteOrderMark ? kUtf8Mark.size() : 0));
    }
}

// Expects workingText's result; raw UTF-16 of ASCII text has a zero in every unit and would be
// called binary.
bool looksBinary(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

}  // namespace quillex::sniff
