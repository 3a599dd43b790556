// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a source and counting its characters: the decoder gives the same text and the same
// verdict however the bytes are cut into reads, a one-byte set's text encodes back to the
// source's bytes, and the character helpers agree with one another and with the byte ones on
// ASCII text.
//
// Input: a flags byte (the set, the piece size, a field's start and length), then the source.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "convert/fixed/FixedFields.h"
#include "core/ColumnUnit.h"
#include "core/OutputEncoder.h"
#include "core/SourceDecoder.h"

namespace {

using namespace quillex;

constexpr const char* kSets[] = {"UTF-8",  "ISO-8859-1", "WINDOWS-1252", "IBM037",
                                 "UTF-16", "UTF-16BE",   "KOI8-R",       "ISO-8859-15"};

struct Decoded {
    std::string text;
    bool ok = true;
};

Decoded decode(const char* set, core::InvalidBytes invalid, std::string_view raw,
               std::size_t piece) {
    core::SourceDecoder decoder;
    QUILLEX_FUZZ_CHECK(decoder.setCharacterSet(set, invalid).ok());
    Decoded out;
    for (std::size_t at = 0;; at += piece) {
        const bool end = at + piece >= raw.size();
        out.ok = decoder.decode(raw.substr(std::min(at, raw.size()), piece), end, out.text);
        if (!out.ok || end) break;
    }
    return out;
}

void checkCharacters(std::string_view text, std::size_t start, std::size_t length) {
    const std::size_t count = core::characterCount(text);
    const std::string_view span = core::characterSpan(text, start, length);
    const std::size_t expected =
        start == 0 || start > count ? 0 : std::min(length, count - (start - 1));
    QUILLEX_FUZZ_CHECK(core::characterCount(span) == expected);
    QUILLEX_FUZZ_CHECK(span.data() >= text.data() &&
                       span.data() + span.size() <= text.data() + text.size());
    QUILLEX_FUZZ_CHECK(core::characterBytes(text, count) == text.size());
    QUILLEX_FUZZ_CHECK(core::isAscii(text) == (core::asciiPrefix(text) == text.size()));
    if (core::isAscii(text)) {
        const std::string_view bytes = convert::trimmedFieldSlow(text, start, length);
        const std::string_view chars = convert::trimmedCharacterField(text, start, length);
        QUILLEX_FUZZ_CHECK(bytes == chars);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t flags = data[0];
    const std::string_view raw = fuzz::bytesOf(data + 1, size - 1);
    const char* set = kSets[flags & 7];
    const std::size_t piece = std::size_t(1) << ((flags >> 3) & 7);
    const bool replace = flags & 0x80;
    const core::InvalidBytes invalid =
        replace ? core::InvalidBytes::Replace : core::InvalidBytes::Stop;

    const Decoded whole = decode(set, invalid, raw, raw.size() + 1);
    const Decoded pieces = decode(set, invalid, raw, piece);
    QUILLEX_FUZZ_CHECK(whole.ok == pieces.ok);
    QUILLEX_FUZZ_CHECK(whole.text == pieces.text);
    if (replace) QUILLEX_FUZZ_CHECK(whole.ok);

    // Every byte of Latin-1 and IBM037 is a character: back to the same bytes.
    const std::string_view name = set;
    if (whole.ok && (name == "ISO-8859-1" || name == "IBM037")) {
        core::OutputEncoder encoder;
        QUILLEX_FUZZ_CHECK(encoder.setCharacterSet(set).ok());
        std::string back;
        for (std::size_t at = 0; at < whole.text.size(); at += piece)
            QUILLEX_FUZZ_CHECK(
                encoder.encode(std::string_view(whole.text).substr(at, piece), back));
        QUILLEX_FUZZ_CHECK(back == raw);
    }

    checkCharacters(whole.text, (flags >> 1) & 15, (flags >> 4) & 15);
    checkCharacters(raw, flags & 15, flags >> 4);
    return 0;
}
