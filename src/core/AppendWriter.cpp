#include "core/AppendWriter.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
    pendingEnds_.clear();
    recordEnd_ = 0;
    buffer_.clear();
    buffer_.claim(flushThreshold_ + 64 * 1024);
    fd_ = fd;
    ownsFd_ = false;
    struct stat info {};
    const bool known = fd >= 0 && ::fstat(fd, &info) == 0;
    regular_ = known && S_ISREG(info.st_mode);
    mayStall_ = known && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || ::isatty(fd));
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
    if (const std::size_t done = writeOut(recordEnd_); done == recordEnd_) {
        wholeWritten_ = written_;
        recordsDelivered_ = recordsEnded_;
        piecesSent_ = false;
    } else {
        countPartialFlush(done);
    }
    buffer_.dropFront(recordEnd_);  // what failed to be written is dropped, not retried
    recordEnd_ = 0;
    pendingEnds_.clear();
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
    if (writeOut(buffer_.size()) > 0 && mayStall_) piecesSent_ = true;
    buffer_.clear();
    partWritten_ = true;
}

std::size_t AppendWriter::writeOut(std::size_t n) {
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
        const ssize_t put = ::write(fd_, buffer_.data() + done, chunk);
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
