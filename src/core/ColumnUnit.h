// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a position, length or width in a layout counts: bytes (the text as it is) or the
// characters of UTF-8 text. The helpers here are the one place that steps over characters;
// callers test isAscii() first and keep their byte path for text where the two agree.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillex::core {

enum class ColumnUnit : std::uint8_t { Bytes, Characters };

// The bytes at the start of text that are below 0x80, looked at eight at a time.
inline std::size_t asciiPrefix(std::string_view text) {
    const char* const begin = text.data();
    const char* p = begin;
    const char* const end = p + text.size();
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (p != end && !(static_cast<unsigned char>(*p) & 0x80)) ++p;
    return std::size_t(p - begin);
}

// No byte of text is above 0x7F: every byte is one character.
inline bool isAscii(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) & 0x80) return false;
    return true;
}

// A byte that starts a character (any but a UTF-8 continuation byte).
inline bool startsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The characters of text: the bytes that start one.
inline std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += startsCharacter(c);
    return count;
}

// The bytes the first n characters of text take (all of text when it has fewer).
inline std::size_t characterBytes(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (; i < text.size(); ++i)
        if (startsCharacter(text[i]) && n-- == 0) break;
    return i;
}

// The characters from start (1-based) on, at most length of them, none past the text's end;
// an empty span past the end points at the end.
inline std::string_view characterSpan(std::string_view text, std::size_t start,
                                      std::size_t length) {
    if (start == 0) return {text.data() + text.size(), 0};
    const std::size_t begin = characterBytes(text, start - 1);
    const std::string_view rest = text.substr(begin);
    return rest.substr(0, characterBytes(rest, length));
}

}  // namespace quillex::core
