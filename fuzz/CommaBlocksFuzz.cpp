// SPDX-License-Identifier: GPL-3.0-or-later
// HTML table rows of a fuzzed source converted in blocks on several threads, cut at line ends
// into tiny blocks so that quoted fields run over many block edges: the bytes, the record count
// and the quoted-value count are those of one pass over the whole source.
//
// Input: a flags byte (bit 0: standard dialect, bit 1: escape), the block size, the job count,
// then the source bytes.
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "convert/delimited/CommaToHtml.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/ParallelRun.h"
#include "core/RecordRun.h"

namespace {

using namespace quillex;

struct Written {
    std::vector<char> bytes;
    std::uint64_t records = 0;
    std::uint64_t quotedValues = 0;
};

Written onePass(std::string_view source, core::CommaDialect dialect, bool escape) {
    Written written;
    core::LineReader reader;
    reader.attachBytes(std::vector<char>(source.begin(), source.end()));
    core::AppendWriter writer;
    writer.attachMemory(written.bytes);
    const std::unique_ptr<core::RecordRun> run =
        convert::makeCommaToHtmlRun(reader, writer, dialect, escape);
    while (run->steps(1024) == 1024) {
    }
    writer.close();
    written.records = writer.recordsEnded();
    written.quotedValues = writer.quotedValues();
    return written;
}

Written inBlocks(std::string_view source, core::CommaDialect dialect, bool escape,
                 std::size_t blockSize, unsigned jobs) {
    Written written;
    fuzz::MemoryFile file(source);
    core::LineReader reader;
    reader.attach(file.fd());
    core::AppendWriter writer;
    writer.attachMemory(written.bytes);
    const core::ParallelOutcome outcome =
        core::runInBlocks(reader, writer,
                          [&](core::LineReader& from, core::AppendWriter& to) {
                              return convert::makeCommaToHtmlRun(from, to, dialect, escape);
                          },
                          {.jobs = jobs, .blockSize = blockSize});
    QUILLEX_FUZZ_CHECK(outcome.failure.ok() && outcome.sourceError.ok());
    writer.close();
    written.records = outcome.records;
    written.quotedValues = writer.quotedValues();
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const core::CommaDialect dialect =
        data[0] & 1 ? core::CommaDialect::Standard : core::CommaDialect::Classic;
    const bool escape = data[0] & 2;
    const std::size_t blockSize = 1 + data[1] % 64;
    const unsigned jobs = 1 + data[2] % 4;
    const std::string_view source = fuzz::bytesOf(data + 3, size - 3);
    const Written one = onePass(source, dialect, escape);
    const Written many = inBlocks(source, dialect, escape, blockSize, jobs);
    QUILLEX_FUZZ_CHECK(many.bytes == one.bytes);
    QUILLEX_FUZZ_CHECK(many.records == one.records);
    QUILLEX_FUZZ_CHECK(many.quotedValues == one.quotedValues);
    return 0;
}
