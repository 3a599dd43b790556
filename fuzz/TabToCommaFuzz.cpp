// SPDX-License-Identifier: GPL-3.0-or-later
// Tab-separated lines to comma-delimited records against a plain reading of the rule (fields
// taken off the front of the line at each tab, each one quoted, joined by commas: no field after
// a tab that ends the line), line by line on lines followed by padding of tabs that must not
// count; then the whole run over in-memory files, driven in slices and flushed between them as
// the window drives it: one record per source line, each ending in CR LF, after whatever the
// destination held. The destination may also be the source itself, which must not be read past
// the size it had when opened.
//
// Input: a flags byte, a byte of destination prefix length, a byte of filler length, then the
// source bytes.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PlainRules.h"
#include "convert/delimited/TabToComma.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/OutBuffer.h"
#include "core/RecordRun.h"

namespace {

using quillex::fuzz::find;
using quillex::fuzz::MemoryFile;

// The writer's flush threshold under test: small, so that short sources cross it (and the
// reader's block under test half of it).
constexpr std::size_t kFlushThreshold = 256;

// The rule as it reads: while the remainder is not empty, take the field up to the first tab
// (or all of it), append a comma and the field in quotes; the first comma is dropped. Appends
// the record to out and returns its number of fields.
std::size_t appendReferenceRecord(std::string_view line, std::string& out) {
    const std::size_t start = out.size();
    std::size_t fields = 0;
    while (!line.empty()) {
        const std::size_t tab = line.find('\t');
        const std::string_view field = line.substr(0, tab);
        line = tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);
        out.append(",\"").append(field).append("\"");
        ++fields;
    }
    if (fields) out.erase(start, 1);
    return fields;
}

// The number of fields counted another way: the parts between tabs, less the empty one after
// a tab that ends the line.
std::size_t fieldsOf(std::string_view line) {
    if (line.empty()) return 0;
    std::size_t tabs = 0;
    for (std::size_t at = find(line, '\t', 0); at < line.size(); at = find(line, '\t', at + 1))
        ++tabs;
    return tabs + 1 - (line.back() == '\t');
}

enum Flags : std::uint8_t {
    kSliceSteps = 0x0f,  // steps per slice; 0: slices as the window runs them
    kIntoSource = 0x10,  // append to the source file itself
    kPrefix = 0x20,      // the destination already holds bytes
    kFiller = 0xc0,      // both bits: a long first line, so that the writer flushes part-way at a
                         // page edge
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t flags = data[0];
    // The large buffers are kept from input to input: a fresh allocation of the filler's size
    // comes from fresh pages under ASan, and faulting them in costs more than the conversion.
    static std::string bytes, expected, written;
    static std::vector<char> padded;
    static quillex::core::OutBuffer out;
    bytes.clear();
    // About the writer's flush threshold, so that what follows crosses it.
    if ((flags & kFiller) == kFiller)
        bytes.assign(kFlushThreshold - 128 + std::size_t(data[2]), 'x').append("\r\n");
    bytes.append(quillex::fuzz::bytesOf(data + 3, size - 3));
    const std::vector<std::string_view> lines = quillex::fuzz::plainLineTexts(bytes);

    // Line by line, every record appended to one buffer after what it already held; each line
    // followed by tabs that are not its own.
    expected.clear();
    out.clear();
    out.append("kept");
    for (const std::string_view line : lines) {
        const std::size_t from = expected.size();
        QUILLEX_FUZZ_CHECK(appendReferenceRecord(line, expected) == fieldsOf(line));
        padded.assign(line.begin(), line.end());
        padded.resize(line.size() + quillex::core::LineReader::kPadding, '\t');
        const std::size_t before = out.size();
        quillex::convert::tabLineToComma(std::string_view(padded.data(), line.size()), out);
        QUILLEX_FUZZ_CHECK(out.view().substr(before) == std::string_view(expected).substr(from));
        out.append("\r\n");
        expected.append("\r\n");
    }
    QUILLEX_FUZZ_CHECK(out.view().substr(0, 4) == "kept" && out.view().substr(4) == expected);

    // The whole run.
    const bool intoSource = flags & kIntoSource;
    const std::string prefix =
        !intoSource && (flags & kPrefix) ? std::string(std::size_t(data[1]) * 16 + 1, 'p') : "";
    static MemoryFile source, destinationFile;
    source.assign(bytes);
    destinationFile.assign(prefix);
    static quillex::core::LineReader reader;   // reused: a fresh one per input costs more
    reader.setBlockSize(kFlushThreshold / 2);  // refills, also while appending to the source
    static quillex::core::AppendWriter writer;
    writer.setFlushThreshold(kFlushThreshold);
    QUILLEX_FUZZ_CHECK(reader.open(source.path()).ok());
    QUILLEX_FUZZ_CHECK(writer.open(intoSource ? source.path() : destinationFile.path()).ok());
    const auto run = quillex::convert::makeTabToCommaRun(reader, writer);
    const std::uint64_t slice = flags & kSliceSteps;
    std::uint64_t steps = 0;
    for (;;) {
        if (slice == 0) {
            // The window's slice with no time left: one batch of steps, finished when short.
            const quillex::core::SliceOutcome outcome =
                quillex::core::runSlice(*run, std::chrono::nanoseconds(0));
            QUILLEX_FUZZ_CHECK(outcome.steps >= 1 || outcome.finished);
            steps += outcome.steps;
            writer.flush();  // as between slices: the file shows what was written so far
            if (outcome.finished) break;
            continue;
        }
        const std::uint64_t done = run->steps(slice);
        steps += done;
        writer.flush();
        if (done < slice) break;
    }
    QUILLEX_FUZZ_CHECK(!run->step());
    writer.close();
    QUILLEX_FUZZ_CHECK(writer.error().ok() && reader.error().ok());
    QUILLEX_FUZZ_CHECK(steps == lines.size());
    (intoSource ? source : destinationFile).contentsInto(written);
    const std::string_view before = intoSource ? std::string_view(bytes) : prefix;
    QUILLEX_FUZZ_CHECK(written.size() == before.size() + expected.size());
    QUILLEX_FUZZ_CHECK(std::string_view(written).substr(0, before.size()) == before);
    const std::string_view output = std::string_view(written).substr(before.size());
    QUILLEX_FUZZ_CHECK(output == expected);
    // Each record ends in CR LF, and no other CR or LF is written: lines hold none.
    QUILLEX_FUZZ_CHECK(quillex::fuzz::crLfPairs(output) == lines.size());
    return 0;
}
