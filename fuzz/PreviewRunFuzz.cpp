// SPDX-License-Identifier: GPL-3.0-or-later
// The preview over a fuzzed source: a bounded copy of its start, run by a method's own run into
// memory, never shows a byte the whole run would not write first. Its output is a prefix of the
// whole run's output that ends at a record end (CR LF); when the copy holds the whole source
// and fewer records than asked for, it is the whole output; the bytes it consumed lie within
// the copy; and a copy cut from a longer source never yields a record taken from its last bytes.
//
// Input: the method (HTML rows, the vertical listing, tab to comma; each in either dialect),
// the copy's limit (2 bytes), the records asked for, then the source bytes.
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "convert/delimited/CommaToHtml.h"
#include "convert/delimited/CommaToList.h"
#include "convert/delimited/TabToComma.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/PreviewRun.h"
#include "core/SourceSample.h"

namespace {

using namespace quillex;

core::RunMaker methodOf(std::uint8_t selector) {
    const auto dialect = selector & 1 ? core::CommaDialect::Standard : core::CommaDialect::Classic;
    switch (selector / 2 % 3) {
        case 0:
            return [dialect](core::LineReader& source, core::AppendWriter& destination) {
                return convert::makeCommaToHtmlRun(source, destination, dialect);
            };
        case 1:
            return [dialect](core::LineReader& source, core::AppendWriter& destination) {
                return convert::makeCommaToListRun(source, destination, false,
                                                   convert::ListStep::Record, dialect);
            };
        default:
            return [dialect](core::LineReader& source, core::AppendWriter& destination) {
                return convert::makeTabToCommaRun(source, destination, dialect);
            };
    }
}

std::string wholeRun(const fuzz::MemoryFile& file, const core::RunMaker& make) {
    // Kept from input to input: fresh buffers and files per input cost more than the run.
    static core::LineReader source;
    static core::AppendWriter destination;
    static fuzz::MemoryFile out;
    QUILLEX_FUZZ_CHECK(source.open(file.path()).ok());
    out.assign({});
    destination.attach(out.fd());
    std::unique_ptr<core::RecordRun> run = make(source, destination);
    while (run->step()) {
    }
    run.reset();
    destination.flush();
    return out.contents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const core::RunMaker make = methodOf(data[0]);
    const std::size_t limit = 1 + (std::size_t(data[1]) << 8 | data[2]) % 4096;
    const std::uint64_t records = 1 + data[3] % 24;
    const std::string_view bytes = fuzz::bytesOf(data + 4, size - 4);

    static fuzz::MemoryFile file;
    file.assign(bytes);
    const std::string whole = wholeRun(file, make);
    core::SourceSample sample;
    QUILLEX_FUZZ_CHECK(sample.take(file.path(), limit) == core::SourceSample::Status::Copied);
    QUILLEX_FUZZ_CHECK(sample.bytes() == bytes.substr(0, limit));
    const core::PreviewResult preview = core::runPreview(sample, make, {}, {}, records);

    QUILLEX_FUZZ_CHECK(preview.end != core::PreviewResult::End::Failed);
    QUILLEX_FUZZ_CHECK(preview.records <= records);
    QUILLEX_FUZZ_CHECK(preview.consumed <= sample.bytes().size());
    QUILLEX_FUZZ_CHECK(whole.compare(0, preview.output.size(), preview.output) == 0);
    QUILLEX_FUZZ_CHECK(preview.output.empty() || preview.output.ends_with("\r\n"));
    if (!sample.cut() && preview.records < records) QUILLEX_FUZZ_CHECK(preview.output == whole);
    if (sample.cut() && preview.end != core::PreviewResult::End::Cut)
        QUILLEX_FUZZ_CHECK(preview.consumed < sample.bytes().size());
    return 0;
}
