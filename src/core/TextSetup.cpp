// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextSetup.h"

#include <memory>

#include "core/OutputEncoder.h"
#include "core/SourceDecoder.h"

namespace quillex::core {

Error prepareSourceText(LineReader& source, const TextEncoding& encoding,
                        std::optional<WideText>* wide) {
    if (!encoding.input.empty() || encoding.recordLength > 0) {
        auto decoder = std::make_unique<SourceDecoder>();
        if (Error error = decoder->setCharacterSet(encoding.input, encoding.invalid);
            error.failed())
            return error;
        decoder->setRecordLength(encoding.recordLength, encoding.columns());
        source.setDecoder(std::move(decoder));
        return Error::none();
    }
    if (source.atEnd()) return Error::none();
    const auto looks = guessWideText(source.buffered());
    if (!looks) return Error::none();
    if (wide) *wide = looks;
    return {ErrorKind::InvalidText, wideTextMessage(*looks)};
}

namespace {

// The decoder a layout file is read through, or none: it is read as UTF-8.
std::unique_ptr<SourceDecoder> layoutDecoder(const TextEncoding& encoding) {
    if (encoding.input.empty()) return nullptr;
    auto decoder = std::make_unique<SourceDecoder>();
    if (decoder->setCharacterSet(encoding.input).failed() || !decoder->oneByteOverAscii())
        return nullptr;
    return decoder;
}

}  // namespace

void prepareLayoutText(LineReader& layout, const TextEncoding& encoding) {
    // A layout not valid in the set is refused as the reader's error, as a source would be.
    if (auto decoder = layoutDecoder(encoding)) layout.setDecoder(std::move(decoder));
}

Error encodeLayoutText(std::string& text, const TextEncoding& encoding) {
    if (!layoutDecoder(encoding)) return Error::none();
    OutputEncoder encoder;
    if (Error error = encoder.setCharacterSet(encoding.input); error.failed()) return error;
    std::string bytes;
    if (!encoder.encode(text, bytes)) return encoder.error();
    text = std::move(bytes);
    return Error::none();
}

void prepareDestinationText(AppendWriter& destination, const TextEncoding& encoding) {
    const std::string output =
        encoding.output.empty() && !encoding.input.empty() ? "UTF-8" : encoding.output;
    if (output.empty() && !encoding.bom) return;
    auto encoder = std::make_unique<OutputEncoder>();
    // A set the system does not know was refused when it was chosen.
    if (encoder->setCharacterSet(output, encoding.invalid).failed()) return;
    // The mark asked for is UTF-8's: before text in another set it would be three stray bytes.
    const bool utf8 = encoder->label() == "UTF-8" || encoder->label() == "UTF8";
    encoder->setMark(encoding.bom && (utf8 || output.empty()));
    // UTF-8 without a mark writes the text as it is: no encoder at all.
    if (utf8 && !encoding.bom) return;
    destination.setEncoder(std::move(encoder));
}

std::uint64_t replacedCharacters(const LineReader& source, const AppendWriter& destination) {
    std::uint64_t replaced = 0;
    if (source.decoder()) replaced += source.decoder()->replaced();
    if (destination.encoder()) replaced += destination.encoder()->replaced();
    return replaced;
}

std::string replacedText(std::uint64_t replaced) {
    return std::to_string(replaced) + (replaced == 1 ? " character" : " characters") +
           " not valid in its set replaced";
}

}  // namespace quillex::core
