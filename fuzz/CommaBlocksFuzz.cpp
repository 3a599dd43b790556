// SPDX-License-Identifier: GPL-3.0-or-later
// The comma readers (HTML rows, the listing, fixed-width lines) over a fuzzed source converted
// in blocks on several threads, cut at line ends into tiny blocks so that quoted fields run over
// many block edges: the bytes, the record count, the quoted-value count and the fault that ended
// the run (its line counted over the whole source) are those of one pass over the whole source.
//
// Input: a flags byte (bit 0: standard dialect; bits 1-2: HTML rows, escaped HTML rows, the
// listing, fixed-width lines; bit 3: the listing keeps empty fields, the fixed-width rows are
// wider than 16; bits 4-7: the fixed-width layout's rows, and bit 4 the listing's one field a
// step), the block size, the job count, then the source bytes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "convert/delimited/CommaToHtml.h"
#include "convert/delimited/CommaToList.h"
#include "convert/fixed/CommaToFixed.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/ParallelRun.h"
#include "core/RecordRun.h"

namespace {

using namespace quillex;

struct Reader {
    enum class Kind { Html, EscapedHtml, List, Fixed } kind;
    core::CommaDialect dialect;
    bool option;  // the listing's empty fields kept; the layout's rows wide
    convert::ListStep listStep;
    convert::Layout layout;

    std::unique_ptr<core::RecordRun> make(core::LineReader& source,
                                          core::AppendWriter& destination) const {
        switch (kind) {
            case Kind::Html:
            case Kind::EscapedHtml:
                return convert::makeCommaToHtmlRun(source, destination, dialect,
                                                   kind == Kind::EscapedHtml);
            case Kind::List:
                return convert::makeCommaToListRun(source, destination, !option, listStep, dialect);
            case Kind::Fixed:
                break;
        }
        return std::make_unique<convert::CommaToFixedRun>(source, destination, layout, dialect);
    }
};

Reader readerOf(std::uint8_t flags) {
    Reader reader{.kind = Reader::Kind((flags >> 1) & 3),
                  .dialect = flags & 1 ? core::CommaDialect::Standard : core::CommaDialect::Classic,
                  .option = bool(flags & 8),
                  .listStep = flags & 16 ? convert::ListStep::Field : convert::ListStep::Record,
                  .layout = {}};
    const char aligns[] = {'L', 'R', 'Z'};
    for (std::size_t i = 0; i < std::size_t(flags >> 4); ++i)
        reader.layout.rows.push_back({.width = reader.option ? 17 + i % 4 : 1 + i * 5 % 16,
                                      .align = convert::Align(aligns[i % 3])});
    return reader;
}

// A message on a record that ended the run (csv2fixed's faults), with its source line.
struct Fault {
    std::uint64_t line = 0;
    std::string text;
};

struct Written {
    std::vector<char> bytes;
    std::uint64_t records = 0;
    std::uint64_t quotedValues = 0;
    std::optional<Fault> fault;
};

Written onePass(std::string_view source, const Reader& reader) {
    Written written;
    core::LineReader lines;
    lines.attachBytes(std::vector<char>(source.begin(), source.end()));
    core::AppendWriter writer;
    writer.attachMemory(written.bytes);
    const std::unique_ptr<core::RecordRun> run = reader.make(lines, writer);
    while (run->steps(1024) == 1024) {
    }
    writer.close();
    written.records = writer.recordsEnded();
    written.quotedValues = writer.quotedValues();
    for (const core::BlockNote& note : run->takeNotes())
        if (note.endsRun) written.fault = Fault{note.line, note.text};
    return written;
}

Written inBlocks(std::string_view source, const Reader& reader, std::size_t blockSize,
                 unsigned jobs) {
    Written written;
    fuzz::MemoryFile file(source);
    core::LineReader lines;
    lines.attach(file.fd());
    core::AppendWriter writer;
    writer.attachMemory(written.bytes);
    core::ParallelRunPlan plan{.jobs = jobs, .blockSize = blockSize};
    plan.note = [&written](const core::BlockNote& note, std::uint64_t line) {
        if (note.endsRun) written.fault = Fault{line, note.text};
    };
    const core::ParallelOutcome outcome = core::runInBlocks(
        lines, writer,
        [&](core::LineReader& from, core::AppendWriter& to) { return reader.make(from, to); },
        plan);
    QUILLEX_FUZZ_CHECK(outcome.failure.ok() && outcome.sourceError.ok());
    writer.close();
    written.records = outcome.records;
    written.quotedValues = writer.quotedValues();
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const Reader reader = readerOf(data[0]);
    const std::size_t blockSize = 1 + data[1] % 64;
    const unsigned jobs = 1 + data[2] % 4;
    const std::string_view source = fuzz::bytesOf(data + 3, size - 3);
    const Written one = onePass(source, reader);
    const Written many = inBlocks(source, reader, blockSize, jobs);
    QUILLEX_FUZZ_CHECK(many.bytes == one.bytes);
    QUILLEX_FUZZ_CHECK(many.records == one.records);
    QUILLEX_FUZZ_CHECK(many.quotedValues == one.quotedValues);
    QUILLEX_FUZZ_CHECK(many.fault.has_value() == one.fault.has_value());
    if (one.fault) {
        QUILLEX_FUZZ_CHECK(many.fault->line == one.fault->line);
        QUILLEX_FUZZ_CHECK(many.fault->text == one.fault->text);
    }
    return 0;
}
