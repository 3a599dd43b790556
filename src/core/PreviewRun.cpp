// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PreviewRun.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "core/FileDescriptor.h"

namespace quillex::core {
namespace {

// The output kept so far, read back from the memory file it was written to.
Error readBack(int fd, std::uint64_t size, std::string& out) {
    out.resize(std::size_t(size));
    std::size_t got = 0;
    if (const Error error = readAllAt(fd, out.data(), out.size(), 0, got); error.failed())
        return error;
    // A short read without an error would leave zero bytes at the end of `out`, so it is reported
    // as EIO instead of being shown as output.
    return got == out.size() ? Error::none() : Error::fromErrno(EIO);
}

}  // namespace

PreviewResult runPreview(const SourceSample& sample, const RunMaker& makeRun,
                         const RunFault& faultOf, const RunNote& noteOf, std::uint64_t maxRecords) {
    PreviewResult result;
    // Every failure leaves through here: partly read output is dropped, while the counts reached
    // so far stay in the result.
    const auto failed = [&](const Error& error) {
        result.end = PreviewResult::End::Failed;
        result.message = error.text;
        result.output.clear();
        return result;
    };
    const UniqueFd memory(::memfd_create("quillex-preview-output", MFD_CLOEXEC));
    if (memory.get() < 0) return failed(Error::fromErrno(errno));
    // The offset belongs to the sample's descriptor and outlasts a run, so each preview has to
    // rewind it before reading.
    if (::lseek(sample.fd(), 0, SEEK_SET) != 0) return failed(Error::fromErrno(errno));

    LineReader source;
    AppendWriter destination;
    source.attach(sample.fd());
    destination.attach(memory.get());
    std::unique_ptr<RecordRun> run = makeRun(source, destination);

    const std::uint64_t sampleSize = sample.bytes().size();
    std::uint64_t kept = 0;  // output bytes of the records shown
    while (result.records < maxRecords) {
        const std::uint64_t before = source.position();
        const bool stepped = run->step();
        destination.flush();
        // The step must have moved to count as reaching the end. In a cut sample of 100 bytes, a
        // step from 80 to 100 ends the preview as Cut, but a later step that starts and stays at
        // 100 does not.
        const bool reachedEnd = source.position() == sampleSize && source.position() > before;
        // A record that took the sample to its end may go on past it, unless it was read
        // whole up to a line end where invalid text begins.
        if (sample.cut() && reachedEnd && !(stepped && sample.cutAfterLineEnd())) {
            // What this record wrote is already in the memory file, but `kept` still marks the end
            // of the record before it, so it is not read back.
            result.end = PreviewResult::End::Cut;
            break;
        }
        if (!stepped) {
            result.message = faultOf ? faultOf(*run) : std::string();
            if (result.message.empty() && source.error().failed())
                result.message = source.error().text;
            if (!result.message.empty()) {
                // The record that failed is counted and its partial output kept: after 4 good
                // records, `records` becomes 5.
                ++result.records;
                result.end = PreviewResult::End::Stopped;
                kept = destination.bytesWritten();
            }
            break;
        }
        ++result.records;
        kept = destination.bytesWritten();
        result.consumed = source.position();
        if (result.records == maxRecords) result.end = PreviewResult::End::Limit;
    }
    if (noteOf) result.note = noteOf(*run);
    // The note is taken first because it needs the live run. Anything written from here on lies
    // past `kept`.
    run.reset();
    destination.flush();
    if (destination.error().failed()) return failed(destination.error());
    if (const Error error = readBack(memory.get(), kept, result.output); error.failed())
        return failed(error);
    // A stopped run also reports the bytes read of its failing record; the other ends keep the
    // position after the last whole record.
    if (result.end == PreviewResult::End::Stopped) result.consumed = source.position();
    return result;
}

}  // namespace quillex::core
