#include "core/AppendWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/Interrupt.h"

namespace quillex::core {

AppendWriter::~AppendWriter() {
    close();
}

Error AppendWriter::open(const std::string& path) {
    close();
    error_ = Error::none();
    written_ = 0;
    buffer_.clear();
    buffer_.claim(kFlushThreshold + 64 * 1024);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return error_ = Error::fromErrno(errno);
    fd_ = fd;
    ownsFd_ = true;
    struct stat info {};
    startOffset_ = ::fstat(fd, &info) == 0 ? std::uint64_t(info.st_size) : 0;
    return Error::none();
}

void AppendWriter::attach(int fd) {
    close();
    error_ = Error::none();
    written_ = 0;
    buffer_.clear();
    buffer_.claim(kFlushThreshold + 64 * 1024);
    fd_ = fd;
    ownsFd_ = false;
    startOffset_ = 0;
}

void AppendWriter::flush() {
    if (buffer_.empty()) return;
    if (fd_ < 0) {
        // Writing with no open destination fails like a write to a bad file handle.
        if (error_.ok()) error_ = Error::fromErrno(EBADF);
        buffer_.clear();
        return;
    }
    writeOut(buffer_.size());
    buffer_.clear();
}

void AppendWriter::flushToPage() {
    constexpr std::uint64_t kPage = 4096;
    const std::size_t keep = std::size_t((startOffset_ + written_ + buffer_.size()) % kPage);
    if (keep >= buffer_.size()) return flush();
    if (!writeOut(buffer_.size() - keep)) return buffer_.clear();  // dropped, as flush() does
    buffer_.dropFront(buffer_.size() - keep);
}

bool AppendWriter::writeOut(std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = ::write(fd_, buffer_.data() + done, n - done);
        if (put > 0) {
            done += std::size_t(put);
            written_ += std::uint64_t(put);
            continue;
        }
        if (put < 0 && errno == EINTR && !interruptRequested()) continue;
        if (error_.ok()) error_ = Error::fromErrno(put < 0 ? errno : EIO);
        return false;
    }
    return true;
}

void AppendWriter::close() {
    flush();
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
