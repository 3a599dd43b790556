// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TextEncodingCli.h"

#include <charconv>

#include "cli/Cli.h"
#include "core/CharacterSet.h"
#include "core/TextSetup.h"

namespace quillex::cli {
namespace {

// Defines the character-set options and carries them from the command line to the reader and
// writer. withTextOptions and withRecordTextOptions add them to a subcommand's list, textEncoding
// checks the given values and fills a TextEncoding, and prepareSource and prepareDestination apply
// that to the two ends of a run. noteReplacements reports afterwards how many characters were
// replaced.
constexpr Option kEncodingOption{
    .name = "encoding",
    .valueName = "NAME",
    .help = "SOURCE's character set (UTF-8, LATIN1, WINDOWS-1252, UTF-16, IBM037, ...)",
    .suggestions = core::kCommonCharacterSets};
constexpr Option kOutputEncodingOption{
    .name = "output-encoding",
    .valueName = "NAME",
    .help = "DEST's character set (the default with --encoding: UTF-8)",
    .suggestions = core::kCommonCharacterSets};
constexpr Option kBomOption{.name = "bom",
                            .help = "start a new or empty DEST with a UTF-8 byte order mark"};
constexpr Option kInvalidOption{
    .name = "invalid",
    .valueName = "stop|replace",
    .help = "text not valid in the set: stop (the default) or replace it"};

// Gives an empty string both for an option that is absent and for one given without a value; a
// caller that must tell them apart has to look in args.values itself.
std::string given(const Arguments& args, const Option& option) {
    const auto found = args.values.find(std::string("--") + option.name);
    return found == args.values.end() ? std::string() : found->second;
}

// An empty name passes, because it stands for an option that was not given.
bool knownSet(const std::string& name, const Option& option, std::string& error) {
    if (name.empty() || core::characterSetKnown(name)) return true;
    error = std::string("--") + option.name + ": no character set is called \"" + name + "\"";
    return false;
}

}  // namespace

// The subcommand's own options stay in front, and the shared four follow in a fixed order.
std::vector<Option> withTextOptions(std::vector<Option> own) {
    own.insert(own.end(), {kEncodingOption, kOutputEncodingOption, kBomOption, kInvalidOption});
    return own;
}

// Adds --record-length but not --columns, which a subcommand has to list itself, as restructure
// does.
std::vector<Option> withRecordTextOptions(std::vector<Option> own) {
    own = withTextOptions(std::move(own));
    own.push_back(kRecordLengthOption);
    return own;
}

// Returns false with error set at the first value refused. The encoding may be partly filled by
// then, so it is to be used only after true.
bool textEncoding(const Arguments& args, core::TextEncoding& encoding, std::string& error) {
    encoding = {};
    encoding.input = given(args, kEncodingOption);
    encoding.output = given(args, kOutputEncodingOption);
    encoding.bom = args.flags.count(std::string("--") + kBomOption.name) > 0;
    if (!knownSet(encoding.input, kEncodingOption, error) ||
        !knownSet(encoding.output, kOutputEncodingOption, error))
        return false;
    // The label is compared, not the name as typed. Either spelling of UTF-8 passes, and so does
    // an empty label.
    if (const std::string label = core::characterSetLabel(encoding.output);
        encoding.bom && !label.empty() && label != "UTF-8" && label != "UTF8") {
        error =
            "--bom starts DEST with a UTF-8 byte order mark: not with --output-encoding=" + label;
        return false;
    }
    // The map is asked directly because given() cannot tell "--encoding=" from no option at all.
    // An empty --output-encoding, --invalid or --columns is not refused this way and counts as not
    // given.
    if (args.values.count("--encoding") && encoding.input.empty()) {
        error = "--encoding needs a character set";
        return false;
    }
    // Runs only once both names are known to be valid and --encoding is known not to be empty.
    encoding.settleInput();
    if (const std::string invalid = given(args, kInvalidOption); invalid == "replace") {
        encoding.invalid = core::InvalidBytes::Replace;
    } else if (!invalid.empty() && invalid != "stop") {
        error = "--invalid must be stop or replace, not \"" + invalid + "\"";
        return false;
    }
    if (const std::string columns = given(args, kColumnsOption); columns == "characters") {
        encoding.columnsInCharacters = true;
    } else if (!columns.empty() && columns != "bytes") {
        error = "--columns must be bytes or characters, not \"" + columns + "\"";
        return false;
    }
    if (const auto length = args.values.find(std::string("--") + kRecordLengthOption.name);
        length != args.values.end()) {
        const std::string& text = length->second;
        const char* end = text.data() + text.size();
        const auto [stop, failed] = std::from_chars(text.data(), end, encoding.recordLength);
        // The number is parsed straight into the encoding, so "12a" leaves 12 there although it is
        // refused. Unlike the options above, an empty value is an error here, and so is 0.
        if (text.empty() || failed != std::errc() || stop != end || encoding.recordLength == 0) {
            error = "--record-length must be a whole number of at least 1, not \"" + text + "\"";
            return false;
        }
    }
    return true;
}

// Reports a failure itself, under the source's display name, so the caller only has to pass the
// code on.
int prepareSource(const std::string& path, core::LineReader& source,
                  const core::TextEncoding& encoding) {
    if (const core::Error error = core::prepareSourceText(source, encoding); error.failed()) {
        message(sourceName(path) + ": " + error.text);
        return kUsage;
    }
    return kSuccess;
}

void prepareDestination(core::AppendWriter& destination, const core::TextEncoding& encoding) {
    core::prepareDestinationText(destination, encoding);
}

void noteReplacements(const std::string& sourceName, const core::LineReader& source,
                      const core::AppendWriter& destination) {
    // Stays silent when nothing was replaced. The count is taken from both reader and writer, so
    // ask for it after the run.
    if (const std::uint64_t replaced = core::replacedCharacters(source, destination); replaced > 0)
        message(sourceName + ": " + core::replacedText(replaced));
}

}  // namespace quillex::cli
