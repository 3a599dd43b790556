// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/delimited/FileAppend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "core/FileDescriptor.h"

namespace quillex::convert {
namespace {

constexpr std::size_t kCopyChunk = 16 * 1024 * 1024;  // in-kernel copy per call
constexpr std::size_t kBlockSize = 1024 * 1024;       // read/write block otherwise

using core::UniqueFd;

// A write to the work file: the bytes taken are counted, a failure is the work file's. A stop
// that cuts a write short ends it (a stalled pipe would otherwise hold the run for ever).
bool writeAll(int fd, const char* data, std::size_t size, const std::function<bool()>& stop,
              AppendOutcome& outcome) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put > 0) {
            data += put;
            size -= std::size_t(put);
            outcome.bytes += std::uint64_t(put);
        } else if (put < 0 && errno == EINTR) {
            // looked at below
        } else {
            outcome.error = core::Error::fromErrno(put < 0 ? errno : EIO);
            outcome.inWorkFile = true;
            return false;
        }
        if (size > 0 && stop && stop()) {
            outcome.stopped = true;
            return false;
        }
    }
    return true;
}

// Copies up to limit bytes (all of them for kNoLimit) from in to out at their current offsets.
constexpr std::uint64_t kNoLimit = ~std::uint64_t{0};

bool copyBytes(int in, int out, std::uint64_t limit, const std::function<bool()>& stop,
               AppendOutcome& outcome) {
    std::uint64_t left = limit;
    // The kernel copies between regular files without passing the bytes through user space;
    // where it cannot (pipes, other file systems, older kernels) fall back to read and write.
    bool inKernel = limit != kNoLimit;
    std::unique_ptr<char[]> block;
    while (left > 0) {
        if (stop && stop()) {
            outcome.stopped = true;
            return false;
        }
        if (inKernel) {
            const std::size_t want = left < kCopyChunk ? std::size_t(left) : kCopyChunk;
            const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, want, 0);
            if (copied > 0) {
                left -= std::uint64_t(copied);
                outcome.bytes += std::uint64_t(copied);
                continue;
            }
            if (copied == 0) return true;  // the file shrank under us: what it had is copied
            if (errno == EINTR) continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
                errno != EBADF && errno != ETXTBSY && errno != EPERM) {
                outcome.error = core::Error::fromErrno(errno);
                outcome.inWorkFile = errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
                return false;
            }
            inKernel = false;  // the offsets stand where the copy left them
        }
        if (!block) block.reset(new char[kBlockSize]);
        const std::size_t want = left < kBlockSize ? std::size_t(left) : kBlockSize;
        const ssize_t got = ::read(in, block.get(), want);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            outcome.error = core::Error::fromErrno(errno);
            return false;
        }
        if (!writeAll(out, block.get(), std::size_t(got), stop, outcome)) return false;
        if (limit != kNoLimit) left -= std::uint64_t(got);
    }
    return true;
}

// Where this append's bytes begin in a regular work file; -1 where they cannot be taken back
// (a pipe, a terminal).
std::int64_t appendStart(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0 && (status & O_APPEND)) return std::int64_t(info.st_size);
    return std::int64_t(::lseek(fd, 0, SEEK_CUR));
}

// A stopped or failed append takes its bytes back, so that the work file holds whole files
// only; a later append would otherwise run on from a cut line. Only while the file is the size
// this append left it: bytes of another writer are never cut.
void takeBack(int fd, std::int64_t start, AppendOutcome& outcome) {
    if (start < 0 || outcome.bytes == 0) return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 ||
        std::uint64_t(info.st_size) != std::uint64_t(start) + outcome.bytes)
        return;
    if (::ftruncate(fd, off_t(start)) != 0) return;
    outcome.cutBack = true;
    outcome.keptBytes = std::uint64_t(start);
    outcome.bytes = 0;
}

}  // namespace

core::Error openForFiles(const std::string& workFile, const core::AppendOpening& how, int& fd) {
    if (workFile == "-") {
        fd = STDOUT_FILENO;
        return core::Error::none();
    }
    // Not O_APPEND: the in-kernel copy refuses such a file. The offset is put at the end once
    // the lock is held; with it held no other run of this program writes there.
    core::AppendOpening copying = how;
    copying.appendFlag = false;
    return core::openAppendTarget(workFile, copying, fd);
}

AppendOutcome appendFileTo(const std::string& workFile, const std::string& chosen,
                           const std::function<bool()>& stopRequested,
                           const core::AppendOpening& how) {
    int fd = -1;
    if (core::Error error = openForFiles(workFile, how, fd); error.failed()) {
        AppendOutcome outcome;
        outcome.error = std::move(error);
        outcome.inWorkFile = true;
        return outcome;
    }
    UniqueFd out(fd, workFile != "-");
    AppendOutcome outcome = appendFileTo(out.get(), chosen, stopRequested);
    if (!out.close() && outcome.error.ok()) {
        outcome.error = core::Error::fromErrno(errno);
        outcome.inWorkFile = true;
    }
    return outcome;
}

AppendOutcome appendFileTo(int workFd, const std::string& chosen,
                           const std::function<bool()>& stopRequested) {
    AppendOutcome outcome;
    const bool fromStdin = chosen == "-";
    UniqueFd in(fromStdin ? STDIN_FILENO : ::open(chosen.c_str(), O_RDONLY | O_CLOEXEC),
                !fromStdin);
    if (in.get() < 0) {
        outcome.error = core::Error::fromErrno(errno);
        return outcome;
    }
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) {
        outcome.error = core::Error::fromErrno(errno);
        return outcome;
    }
    if (S_ISDIR(info.st_mode)) {
        outcome.error = core::Error::fromErrno(EISDIR);
        return outcome;
    }
    // A regular file is read up to the size it had now, which is what reading it whole gives.
    // A size of 0 sets no limit: files in /proc have content and no size (an empty file ends
    // at once either way).
    const std::uint64_t limit =
        S_ISREG(info.st_mode) && info.st_size > 0 ? std::uint64_t(info.st_size) : kNoLimit;
    outcome.started = true;
    const std::int64_t start = appendStart(workFd);
    if (!copyBytes(in.get(), workFd, limit, stopRequested, outcome) ||
        !writeAll(workFd, "\r\n", 2, stopRequested, outcome))
        takeBack(workFd, start, outcome);
    return outcome;
}

}  // namespace quillex::convert
