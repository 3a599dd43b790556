// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Appends to a destination through a large buffer: creates a missing file, never truncates what
// was there, and keeps the first error with its standard text. Records are built directly in the
// buffer, and every write ends at a record boundary (only a record longer than the buffer goes
// out in pieces), so a kill or a full disk leaves whole records. After a failed write nothing more
// is written, and a regular file is cut back to the last whole record this run wrote.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppendTarget.h"
#include "core/Error.h"
#include "core/LineEnd.h"
#include "core/OutBuffer.h"
#include "core/OutputEncoder.h"

namespace quillex::core {

class AppendWriter {
  public:
    static constexpr std::size_t kFlushThreshold = 256 * 1024;
    // After Ctrl+C, output a stalled pipe has not taken within this time is given up.
    static constexpr std::chrono::milliseconds kGiveUpAfterInterrupt{1000};

    AppendWriter() = default;
    ~AppendWriter();  // flushes and closes
    AppendWriter(const AppendWriter&) = delete;
    AppendWriter& operator=(const AppendWriter&) = delete;

    // Opens as openAppendTarget does: the lock it takes on a regular file is held until close.
    Error open(const std::string& path, const AppendOpening& how = {});
    // Writes to a descriptor opened for appending (by openAppendTarget), and closes it. Given
    // none (-1), the writer is as after a failed open(), with that open's error.
    void adopt(int fd, const Error& openError = Error::none());
    // Writes to a descriptor the writer does not own (standard output).
    void attach(int fd);
    // Appends to memory instead of a descriptor (a block of a run converted apart, written out
    // later in its place); a failure cuts sink back to whole records as for a regular file.
    void attachMemory(std::vector<char>& sink);
    // Writes out the whole records and closes; a record left unfinished is dropped. The error,
    // if any, stays in error().
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }  // -1 when none is open
    // Writes through an encoder (a character set, a byte order mark) from here on; set after
    // opening, before the first record. Opening again drops it.
    void setEncoder(std::unique_ptr<OutputEncoder> encoder);
    const OutputEncoder* encoder() const { return encoder_.get(); }
    OutputEncoder* encoder() { return encoder_.get(); }
    // A lower threshold than kFlushThreshold, from the next open on: lets tests reach it with
    // small records.
    void setFlushThreshold(std::size_t bytes) { flushThreshold_ = bytes; }

    // The pending bytes: a converter appends a record's text here, then calls endRecord().
    OutBuffer& buffer() { return buffer_; }
    void write(std::string_view text) { buffer_.append(text); }
    // The line end written; with LF every CR LF a record holds (its end, the lines of a listing
    // or a table row) is written as LF. Kept from one opening to the next.
    void setLineEnd(LineEnd end) { lineFeedsOnly_ = end == LineEnd::Lf; }
    // Ends the record with CR LF (or LF) and writes the buffer out once it is large.
    void endRecord() {
        buffer_.append("\r\n");
        if (lineFeedsOnly_) toLineFeeds(recordEnd_);
        recordEnd_ = buffer_.size();
        partWritten_ = false;
        ++recordsEnded_;
        if (keepEnds_) pendingEnds_.push_back(recordEnd_);
        // Without a destination the first record already fails, as an unbuffered write would.
        if (fd_ < 0 || buffer_.size() >= flushThreshold_) flush();
    }
    // Ends count records at once, for a converter that built them, line ends included, from
    // start to the end of the buffer; ends[i] is where record i ends, counted from start, needed
    // only where recordEndsWanted().
    bool recordEndsWanted() const { return keepEnds_; }
    void endRecords(std::size_t start, std::size_t count, const std::uint32_t* ends) {
        if (lineFeedsOnly_) return endRecordsWithLineFeeds(start, count);
        recordEnd_ = buffer_.size();
        partWritten_ = false;
        recordsEnded_ += count;
        if (keepEnds_)
            for (std::size_t i = 0; i < count; ++i) pendingEnds_.push_back(start + ends[i]);
        if (fd_ < 0 || buffer_.size() >= flushThreshold_) flush();
    }
    // Mid-record: a record that has outgrown the buffer is written out so far, so that memory is
    // bounded by what the converter holds, not by the record it writes.
    void writeLongRecordPart() {
        if (buffer_.size() - recordEnd_ >= flushThreshold_) writePart();
    }
    // True when pieces of the record being built are in the destination already.
    bool longRecordPartWritten() const { return partWritten_; }
    // Writes out every whole record pending; the record being built stays in the buffer.
    void flush();
    // Writes bytes that end at a record end (records built apart, a block of a run on many
    // processors) straight to the destination, counted as one record: no copy into the buffer.
    void writeWholeRecords(std::string_view records);

    std::uint64_t bytesWritten() const { return written_; }
    // Of the records ended, those whose bytes all reached the destination, and whether the
    // destination holds part of a record (a pipe given up on after Ctrl+C, or one that failed).
    std::uint64_t recordsEnded() const { return recordsEnded_; }
    std::uint64_t recordsDelivered() const { return recordsDelivered_; }
    bool recordCut() const { return recordCut_; }
    // Values written with a double quote inside that classic quoting left as they are: the
    // converters count them, the run's end tells the user.
    void countQuotedValues(std::uint64_t n) { quotedValues_ += n; }
    std::uint64_t quotedValues() const { return quotedValues_; }
    const Error& error() const { return error_; }
    // Ends the writing with an error found elsewhere (a record of a block its encoder could not
    // hold), as if this writer had met it: nothing more is written.
    void failWith(const Error& error) {
        if (error_.ok()) error_ = error;
        stopped_ = true;
    }

  private:
    void writePart();
    // Turns each CR LF of the pending bytes from position from on into LF.
    void toLineFeeds(std::size_t from);
    // endRecords under LF: records of one line each, whose ends are found again after the CRs
    // are gone.
    void endRecordsWithLineFeeds(std::size_t start, std::size_t count);
    // Writes the first n pending bytes; how many went out (fewer once a write has failed or was
    // given up).
    std::size_t writeOut(const char* data, std::size_t n);
    // The pending whole records in the destination's set (into encoded_); false when one
    // cannot be encoded, those before it kept (pendingEnds_ then ends with them).
    bool encodePending();
    // After a flush that wrote only done of the pending bytes of whole records: counts the
    // records that went out whole, and whether one went out in part.
    void countPartialFlush(std::size_t done);
    // Waits for a stalled pipe after Ctrl+C; false when the time to give up has come.
    bool waitAfterInterrupt();
    void fail(int errnum);
    // A regular file goes back to the end of the last whole record of this run, unless its size
    // is no longer what this run last wrote (another writer's bytes are never cut).
    void cutBackToWholeRecords();

    int fd_ = -1;
    bool ownsFd_ = false;
    std::vector<char>* memory_ = nullptr;  // attachMemory's sink
    bool lineFeedsOnly_ = false;
    std::uint64_t quotedValues_ = 0;
    std::size_t flushThreshold_ = kFlushThreshold;
    bool regular_ = false;   // the destination is a regular file (cut back on a failure)
    bool mayStall_ = false;  // a pipe, socket or terminal: its reader may stop taking bytes
    bool keepEnds_ = false;  // pendingEnds_ kept: where mayStall_, or with an encoder
    bool stopped_ = false;   // a write failed or was given up: nothing more is written
    OutBuffer buffer_;
    std::size_t recordEnd_ = 0;  // the pending bytes of whole records
    bool partWritten_ = false;   // the record being built has pieces in the file already
    std::uint64_t written_ = 0;
    std::uint64_t wholeWritten_ = 0;  // of written_, what ends at a record boundary
    std::uint64_t startOffset_ = 0;   // where this run's bytes begin in a regular file
    std::uint64_t recordsEnded_ = 0;
    std::uint64_t recordsDelivered_ = 0;
    bool recordCut_ = false;
    bool piecesSent_ = false;  // pieces of a long record, not yet all out, went to a mayStall_ one
    // Where each pending record ends in the buffer; kept where mayStall_ only, so that what a
    // stalled reader took can be counted.
    std::vector<std::size_t> pendingEnds_;
    bool giveUpSet_ = false;
    std::chrono::steady_clock::time_point giveUpAt_{};
    std::unique_ptr<OutputEncoder> encoder_;
    std::string encoded_;
    Error error_;
};

// Size in bytes of the named file, or -1 when it has none (missing, unreadable).
std::int64_t fileSize(const std::string& path);
// Whether the name is that of a folder (following symbolic links).
bool isFolder(const std::string& path);

}  // namespace quillex::core
