#include "cli/TextEncodingCli.h"

#include <charconv>

#include "cli/Cli.h"
#include "core/CharacterSet.h"

namespace quillex::cli {
namespace {

constexpr Option kEncodingOption{
    .name = "encoding",
    .valueName = "NAME",
    .help = "SOURCE's character set (UTF-8, LATIN1, WINDOWS-1252, UTF-16, IBM037, ...)"};
constexpr Option kOutputEncodingOption{
    .name = "output-encoding",
    .valueName = "NAME",
    .help = "DEST's character set (the default with --encoding: UTF-8)"};
constexpr Option kBomOption{.name = "bom",
                            .help = "start a new or empty DEST with a UTF-8 byte order mark"};
constexpr Option kInvalidOption{
    .name = "invalid",
    .valueName = "stop|replace",
    .help = "text not valid in the set: stop (the default) or replace it"};

std::string given(const Arguments& args, const Option& option) {
    const auto found = args.values.find(std::string("--") + option.name);
    return found == args.values.end() ? std::string() : found->second;
}

bool knownSet(const std::string& name, const Option& option, std::string& error) {
    if (name.empty() || core::characterSetKnown(name)) return true;
    error = std::string("--") + option.name + ": no character set is called \"" + name + "\"";
    return false;
}

}  // namespace

std::vector<Option> withTextOptions(std::vector<Option> own) {
    own.insert(own.end(), {kEncodingOption, kOutputEncodingOption, kBomOption, kInvalidOption});
    return own;
}

std::vector<Option> withRecordTextOptions(std::vector<Option> own) {
    own = withTextOptions(std::move(own));
    own.push_back(kRecordLengthOption);
    return own;
}

bool textEncoding(const Arguments& args, core::TextEncoding& encoding, std::string& error) {
    encoding = {};
    encoding.input = given(args, kEncodingOption);
    encoding.output = given(args, kOutputEncodingOption);
    encoding.bom = args.flags.count(std::string("--") + kBomOption.name) > 0;
    if (!knownSet(encoding.input, kEncodingOption, error) ||
        !knownSet(encoding.output, kOutputEncodingOption, error))
        return false;
    if (args.values.count("--encoding") && encoding.input.empty()) {
        error = "--encoding needs a character set";
        return false;
    }
    // Named alone, the output set takes the source as UTF-8 (what options are typed in).
    if (encoding.input.empty() && !encoding.output.empty()) encoding.input = "UTF-8";
    if (const std::string invalid = given(args, kInvalidOption); invalid == "replace") {
        encoding.invalid = core::InvalidBytes::Replace;
    } else if (!invalid.empty() && invalid != "stop") {
        error = "--invalid must be stop or replace, not \"" + invalid + "\"";
        return false;
    }
    if (const std::string columns = given(args, kColumnsOption); columns == "characters") {
        encoding.characterColumns = true;
    } else if (!columns.empty() && columns != "bytes") {
        error = "--columns must be bytes or characters, not \"" + columns + "\"";
        return false;
    }
    if (const auto length = args.values.find(std::string("--") + kRecordLengthOption.name);
        length != args.values.end()) {
        const std::string& text = length->second;
        const char* end = text.data() + text.size();
        const auto [stop, failed] = std::from_chars(text.data(), end, encoding.recordLength);
        if (text.empty() || failed != std::errc() || stop != end || encoding.recordLength == 0) {
            error = "--record-length must be a whole number of at least 1, not \"" + text + "\"";
            return false;
        }
    }
    return true;
}

int prepareSource(const std::string& path, core::LineReader& source,
                  const core::TextEncoding& encoding) {
    if (!encoding.input.empty() || encoding.recordLength > 0) {
        auto decoder = std::make_unique<core::SourceDecoder>();
        if (const core::Error error = decoder->setCharacterSet(encoding.input, encoding.invalid);
            error.failed()) {
            message(sourceName(path) + ": " + error.text);
            return kUsage;
        }
        decoder->setRecordLength(encoding.recordLength);
        source.setDecoder(std::move(decoder));
        return kSuccess;
    }
    if (source.atEnd()) return kSuccess;
    if (const auto wide = core::guessWideText(source.buffered())) {
        message(sourceName(path) + ": " + core::wideTextMessage(*wide));
        return kUsage;
    }
    return kSuccess;
}

void prepareDestination(core::AppendWriter& destination, const core::TextEncoding& encoding) {
    const std::string output =
        encoding.output.empty() && !encoding.input.empty() ? "UTF-8" : encoding.output;
    if (output.empty() && !encoding.bom) return;
    auto encoder = std::make_unique<core::OutputEncoder>();
    if (encoder->setCharacterSet(output, encoding.invalid).failed()) return;  // checked before
    encoder->setMark(encoding.bom);
    // UTF-8 without a mark writes the text as it is: no encoder at all.
    if (encoder->label() == "UTF-8" && !encoding.bom) return;
    destination.setEncoder(std::move(encoder));
}

void noteReplacements(const std::string& sourceName, const core::LineReader& source,
                      const core::AppendWriter& destination) {
    std::uint64_t replaced = 0;
    if (source.decoder()) replaced += source.decoder()->replaced();
    if (destination.encoder()) replaced += destination.encoder()->replaced();
    if (replaced == 0) return;
    message(sourceName + ": " + std::to_string(replaced) +
            (replaced == 1 ? " character" : " characters") + " not valid in its set replaced");
}

}  // namespace quillex::cli
