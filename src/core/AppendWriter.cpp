// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppendWriter.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/Interrupt.h"

namespace quillex::core {

AppendWriter::~AppendWriter() {
    close();
}

Error AppendWriter::open(const std::string& path, const AppendOpening& how) {
    close();
    AppendOpening appending = how;
    appending.appendFlag = true;  // the end is where each write goes, whoever else writes
    int fd = -1;
    const Error error = openAppendTarget(path, appending, fd);
    adopt(fd, error);
    return error_ = error;
}

void AppendWriter::adopt(int fd, const Error& openError) {
    attach(fd);
    ownsFd_ = fd >= 0;
    if (fd < 0) error_ = openError;
}

void AppendWriter::attach(int fd) {
    close();
    error_ = Error::none();
    stopped_ = partWritten_ = giveUpSet_ = recordCut_ = piecesSent_ = false;
    written_ = wholeWritten_ = 0;
    recordsEnded_ = recordsDelivered_ = 0;
    quotedValues_ = 0;
    pendingEnds_.clear();
    recordEnd_ = 0;
    buffer_.clear();
    buffer_.claim(flushThreshold_ + 64 * 1024);
    fd_ = fd;
    ownsFd_ = false;
    memory_ = nullptr;
    struct stat info {};
    const bool known = fd >= 0 && ::fstat(fd, &info) == 0;
    regular_ = known && S_ISREG(info.st_mode);
    mayStall_ = known && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || ::isatty(fd));
    keepEnds_ = mayStall_;
    encoder_.reset();
    startOffset_ = 0;
    if (regular_) {
        // Appending writes at the end; otherwise (standard output opened with ">") at the offset.
        const int status = ::fcntl(fd, F_GETFL);
        const off_t offset = ::lseek(fd, 0, SEEK_CUR);
        startOffset_ = (status >= 0 && (status & O_APPEND)) || offset < 0
                           ? std::uint64_t(info.st_size)
                           : std::uint64_t(offset);
    }
}

void AppendWriter::attachMemory(std::vector<char>& sink) {
    attach(-1);
    memory_ = &sink;
    // Counts as open, so that records gather in the buffer as for a file; no call is ever made
    // on this number (every write goes to the sink).
    fd_ = INT_MAX;
    startOffset_ = sink.size();
}

void AppendWriter::flush() {
    if (recordEnd_ == 0) return;
    if (fd_ < 0) {
        // Writing with no open destination fails like a write to a bad file handle.
        if (error_.ok()) error_ = Error::fromErrno(EBADF);
        buffer_.dropFront(recordEnd_);
        recordEnd_ = 0;
        pendingEnds_.clear();
        return;
    }
    const char* data = buffer_.data();
    std::size_t n = recordEnd_;
    bool encoded = true;
    if (encoder_) {
        encoded = encodePending();
        data = encoded_.data();
        n = encoded_.size();
    }
    if (const std::size_t done = writeOut(data, n); done == n) {
        wholeWritten_ = written_;
        recordsDelivered_ = encoded ? recordsEnded_ : recordsDelivered_ + pendingEnds_.size();
        piecesSent_ = false;
    } else {
        countPartialFlush(done);
    }
    buffer_.dropFront(recordEnd_);  // what failed to be written is dropped, not retried
    recordEnd_ = 0;
    pendingEnds_.clear();
    if (!encoded) {
        // The record that cannot be encoded is the one the run stops at.
        if (error_.ok())
            error_ = {ErrorKind::InvalidText, "record " + std::to_string(recordsDelivered_ + 1) +
                                                  ": " + encoder_->error().text};
        stopped_ = true;
    }
}

void AppendWriter::writeWholeRecords(std::string_view records) {
    if (records.size() < 2) return;
    flush();
    // Text the encoder passes as it is, with no mark due, goes straight out as without one.
    const bool changes = encoder_ && (encoder_->converts() || encoder_->marksDue());
    if (changes && fd_ >= 0 && !memory_ && !lineFeedsOnly_ && buffer_.empty() && !stopped_) {
        // In the destination's set already: it may not end in CR LF's bytes. The encoder adds
        // the marks due before it.
        buffer_.append(records);
        recordEnd_ = buffer_.size();
        partWritten_ = false;
        ++recordsEnded_;
        pendingEnds_.push_back(recordEnd_);
        return flush();
    }
    // Bytes that must change on the way (LF ends) or no destination: as one record.
    if (fd_ < 0 || memory_ || changes || lineFeedsOnly_ || !buffer_.empty() || stopped_) {
        buffer_.append(records.substr(0, records.size() - 2));
        return endRecord();
    }
    ++recordsEnded_;
    partWritten_ = false;
    if (keepEnds_) pendingEnds_.assign(1, records.size());
    if (const std::size_t done = writeOut(records.data(), records.size()); done == records.size()) {
        wholeWritten_ = written_;
        recordsDelivered_ = recordsEnded_;
        piecesSent_ = false;
    } else {
        countPartialFlush(done);
    }
    pendingEnds_.clear();
}

void AppendWriter::setEncoder(std::unique_ptr<OutputEncoder> encoder) {
    encoder_ = std::move(encoder);
    keepEnds_ = mayStall_ || encoder_;
}

bool AppendWriter::encodePending() {
    encoded_.clear();
    encoded_.append(encoder_->takeMark(!regular_ || startOffset_ + written_ == 0));
    std::size_t whole = 0;
    const bool ok = encoder_->encodeRecords(std::string_view(buffer_.data(), recordEnd_),
                                            pendingEnds_, encoded_, whole);
    if (!ok) pendingEnds_.resize(whole);
    return ok;
}

void AppendWriter::countPartialFlush(std::size_t done) {
    // A regular file is cut back to its last whole record: nothing of this flush stays. Other
    // destinations that do not stall take a flush whole or fail it.
    if (!mayStall_) return;
    const auto whole = std::upper_bound(pendingEnds_.begin(), pendingEnds_.end(), done);
    recordsDelivered_ += std::uint64_t(whole - pendingEnds_.begin());
    const std::size_t boundary = whole == pendingEnds_.begin() ? 0 : *(whole - 1);
    // Part of a record went out; or none of the first, whose first pieces had gone before.
    if (done != boundary || (done == 0 && piecesSent_)) recordCut_ = true;
}

void AppendWriter::writePart() {
    flush();
    if (fd_ < 0) return buffer_.clear();
    // A CR last in the piece may begin a CR LF: it waits for the rest of the record.
    std::size_t held = 0;
    if (lineFeedsOnly_) {
        toLineFeeds(0);
        held = !buffer_.empty() && buffer_.data()[buffer_.size() - 1] == '\r' ? 1 : 0;
    }
    const std::size_t n = buffer_.size() - held;
    std::size_t put = 0;
    if (encoder_) {
        encoded_.clear();
        encoded_.append(encoder_->takeMark(!regular_ || startOffset_ + written_ == 0));
        if (encoder_->encode(std::string_view(buffer_.data(), n), encoded_))
            put = writeOut(encoded_.data(), encoded_.size());
        else if (error_.ok())
            error_ = {ErrorKind::InvalidText, "record " + std::to_string(recordsEnded_ + 1) + ": " +
                                                  encoder_->error().text},
            stopped_ = true;
    } else {
        put = writeOut(buffer_.data(), n);
    }
    if (put > 0 && mayStall_) piecesSent_ = true;
    buffer_.dropFront(n);
    partWritten_ = true;
}

void AppendWriter::endRecordsWithLineFeeds(std::size_t start, std::size_t count) {
    toLineFeeds(start);
    if (keepEnds_) {
        const char* const base = buffer_.data();
        for (std::size_t at = start; at < buffer_.size();) {
            const void* lf = std::memchr(base + at, '\n', buffer_.size() - at);
            if (!lf) break;
            at = std::size_t(static_cast<const char*>(lf) - base) + 1;
            pendingEnds_.push_back(at);
        }
    }
    recordEnd_ = buffer_.size();
    partWritten_ = false;
    recordsEnded_ += count;
    if (fd_ < 0 || buffer_.size() >= flushThreshold_) flush();
}

void AppendWriter::toLineFeeds(std::size_t from) {
    char* const end = buffer_.claim(0);
    char* const base = end - buffer_.size();
    char* out = static_cast<char*>(std::memchr(base + from, '\r', std::size_t(end - base) - from));
    if (!out) return;
    for (const char* in = out; in < end; ++in) {
        if (*in == '\r' && in + 1 < end && in[1] == '\n') continue;
        *out++ = *in;
    }
    buffer_.commit(out);
}

std::size_t AppendWriter::writeOut(const char* data, std::size_t n) {
    if (memory_) {
        memory_->insert(memory_->end(), data, data + n);
        written_ += n;
        return n;
    }
    std::size_t done = 0;
    while (done < n && !stopped_) {
        std::size_t chunk = n - done;
        if (!regular_ && interruptRequested()) {
            if (!waitAfterInterrupt()) {
                stopped_ = true;  // given up: the interrupt is what gets reported
                break;
            }
            // The pipe has room for this much, so the write cannot block again.
            if (chunk > PIPE_BUF) chunk = PIPE_BUF;
        }
        const ssize_t put = ::write(fd_, data + done, chunk);
        if (put > 0) {
            done += std::size_t(put);
            written_ += std::uint64_t(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;  // looked at again at the top
        fail(put < 0 ? errno : EIO);
    }
    return done;
}

bool AppendWriter::waitAfterInterrupt() {
    using Clock = std::chrono::steady_clock;
    if (!giveUpSet_) {
        giveUpAt_ = Clock::now() + kGiveUpAfterInterrupt;
        giveUpSet_ = true;
    }
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUpAt_ - Clock::now());
        if (left.count() <= 0) return false;
        pollfd wait{fd_, POLLOUT, 0};
        const int ready = ::poll(&wait, 1, int(left.count()) + 1);
        if (ready > 0) return true;  // room, or an error the write will report
        if (ready == 0 || errno != EINTR) return false;
    }
}

void AppendWriter::fail(int errnum) {
    if (error_.ok()) error_ = Error::fromErrno(errnum);
    stopped_ = true;
    cutBackToWholeRecords();
}

void AppendWriter::cutBackToWholeRecords() {
    if (memory_) {
        memory_->resize(std::size_t(startOffset_ + wholeWritten_));
        written_ = wholeWritten_;
        return;
    }
    if (!regular_ || fd_ < 0 || wholeWritten_ == written_) return;
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || std::uint64_t(info.st_size) != startOffset_ + written_) return;
    if (::ftruncate(fd_, off_t(startOffset_ + wholeWritten_)) == 0) written_ = wholeWritten_;
}

void AppendWriter::close() {
    flush();
    // A record left unfinished (a run stopped inside it) is not written; pieces of it already in
    // the file are taken back.
    buffer_.clear();
    if (partWritten_) {
        cutBackToWholeRecords();
        if (piecesSent_) recordCut_ = true;  // a pipe keeps the pieces it was given
    }
    partWritten_ = false;
    if (fd_ >= 0 && ownsFd_ && ::close(fd_) != 0 && error_.ok()) error_ = Error::fromErrno(errno);
    fd_ = -1;
    ownsFd_ = false;
}

std::int64_t fileSize(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return std::int64_t(info.st_size);
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace quillex::core
