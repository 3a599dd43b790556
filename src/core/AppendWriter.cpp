#include "core/AppendWriter.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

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
    stopped_ = partWritten_ = giveUpSet_ = false;
    written_ = wholeWritten_ = 0;
    recordsEnded_ = recordsWritten_ = 0;
    recordEnd_ = 0;
    buffer_.clear();
    buffer_.claim(kFlushThreshold + 64 * 1024);
    fd_ = fd;
    ownsFd_ = false;
    struct stat info {};
    regular_ = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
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
        return;
    }
    if (writeOut(recordEnd_)) {
        wholeWritten_ = written_;
        recordsWritten_ = recordsEnded_;
    }
    buffer_.dropFront(recordEnd_);  // what failed to be written is dropped, not retried
    recordEnd_ = 0;
}

void AppendWriter::writePart() {
    flush();
    if (fd_ < 0) return buffer_.clear();
    writeOut(buffer_.size());
    buffer_.clear();
    partWritten_ = true;
}

bool AppendWriter::writeOut(std::size_t n) {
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
    return done == n;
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
    if (partWritten_) cutBackToWholeRecords();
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
