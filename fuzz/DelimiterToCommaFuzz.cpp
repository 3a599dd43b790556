// SPDX-License-Identifier: GPL-3.0-or-later
// Delimited lines to comma-delimited records against a plain reading of the rule: the text of
// the delimiter box names the delimiter ("Tab" the tab character, any other text itself); the
// line is scanned left to right and each occurrence, never overlapping one before it, becomes
// quote, comma, quote; the whole line is put in quotes. The record of one line is checked on a
// line with no readable byte past its end and on one followed by the delimiter's own bytes; then
// every line of the text through the run the command line builds.
//
// Input: the delimiter's text, the part marker, the text. Without a marker the first byte is
// the delimiter and the rest the text.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PlainRules.h"
#include "convert/delimited/DelimiterToComma.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/OutBuffer.h"
#include "core/RecordRun.h"

namespace {

using quillex::convert::DelimiterToComma;
using quillex::fuzz::MemoryFile;

std::string referenceRecord(std::string_view line, std::string_view delimiter) {
    std::string out = "\"";
    for (std::size_t at = 0; at < line.size();) {
        if (!delimiter.empty() && line.substr(at, delimiter.size()) == delimiter) {
            out.append("\",\"");
            at += delimiter.size();
        } else {
            out.push_back(line[at++]);
        }
    }
    return out.append("\"");
}

// The record of one line, appended after earlier bytes.
std::string convertLine(const DelimiterToComma& convert, std::string_view line) {
    quillex::core::OutBuffer out;
    out.append("kept");
    convert(line, out);
    QUILLEX_FUZZ_CHECK(out.view().substr(0, 4) == "kept");
    return std::string(out.view().substr(4));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = quillex::fuzz::bytesOf(data, size);
    auto [typed, text] = quillex::fuzz::splitParts(input);
    if (typed.data() == nullptr) {
        if (input.empty()) return 0;
        typed = input.substr(0, 1);
        text = input.substr(1);
    }
    const std::string delimiter = quillex::convert::delimiterFromText(typed);
    QUILLEX_FUZZ_CHECK(delimiter == (typed == "Tab" ? std::string_view("\t") : typed));
    const DelimiterToComma convert(delimiter);

    // The whole text as one line: in an allocation of its exact size (ASan sees any read past
    // it), and followed by copies of the delimiter that must not be taken for its own.
    const std::string expected = referenceRecord(text, delimiter);
    {
        const std::unique_ptr<char[]> exact(new char[text.size()]);
        if (!text.empty()) std::memcpy(exact.get(), text.data(), text.size());
        QUILLEX_FUZZ_CHECK(convertLine(convert, std::string_view(exact.get(), text.size())) ==
                           expected);
    }
    {
        std::string followed(text);
        for (int i = 0; i < 4 || followed.size() < text.size() + 64; ++i)
            followed.append(delimiter.empty() ? std::string_view("\"") : delimiter);
        QUILLEX_FUZZ_CHECK(
            convertLine(convert, std::string_view(followed).substr(0, text.size())) == expected);
    }

    // Every line of the text through the run: one record each, ending in CR LF.
    std::string records;
    const std::vector<std::string_view> lines = quillex::fuzz::plainLineTexts(text);
    for (const std::string_view line : lines)
        records.append(referenceRecord(line, delimiter)).append("\r\n");
    static MemoryFile source, destination;
    source.assign(text);
    destination.assign({});
    static quillex::core::LineReader reader;  // reused: a fresh one per input costs more
    static quillex::core::AppendWriter writer;
    QUILLEX_FUZZ_CHECK(reader.open(source.path()).ok());
    QUILLEX_FUZZ_CHECK(writer.open(destination.path()).ok());
    const auto run = quillex::convert::makeDelimiterToCommaRun(
        reader, writer, delimiter, quillex::core::CommaDialect::Classic);
    QUILLEX_FUZZ_CHECK(run->steps(~std::uint64_t{0}) == lines.size());
    writer.close();
    QUILLEX_FUZZ_CHECK(writer.error().ok() && reader.error().ok());
    QUILLEX_FUZZ_CHECK(destination.contents() == records);
    return 0;
}
