// SPDX-License-Identifier: GPL-3.0-or-later
// Reads of one file fail with EIO from a byte offset on (see ReadFault.h). Each wrapper finds
// the next definition of its function (the C library's, or a sanitizer's in front of it), asks
// whether the descriptor is the faulty file, shortens a read that would cross the fault's
// offset, and fails one that starts at or past it.
#include "support/ReadFault.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

std::atomic<bool> armed{false};
std::atomic<std::uint64_t> faultDevice{0};
std::atomic<std::uint64_t> faultInode{0};
std::atomic<std::uint64_t> faultOffset{0};

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

constexpr std::int64_t kNotFaulty = -1;

// How many bytes from offset may still be read from fd: kNotFaulty when fd is not the faulty
// file (or its offset cannot be known), else what is left before the fault (0: none). offset
// < 0 means the descriptor's own offset. errno is left as it was.
std::int64_t allowance(int fd, std::int64_t offset) {
    if (!armed.load(std::memory_order_acquire)) return kNotFaulty;
    const int saved = errno;
    struct stat info {};
    std::int64_t left = kNotFaulty;
    if (::fstat(fd, &info) == 0 && std::uint64_t(info.st_dev) == faultDevice.load() &&
        std::uint64_t(info.st_ino) == faultInode.load()) {
        if (offset < 0) offset = ::lseek(fd, 0, SEEK_CUR);
        const auto at = std::uint64_t(offset);
        const std::uint64_t fault = faultOffset.load();
        if (offset >= 0) left = at >= fault ? 0 : std::int64_t(fault - at);
    }
    errno = saved;
    return left;
}

std::size_t shortened(std::size_t wanted, std::int64_t left) {
    return left == kNotFaulty || std::uint64_t(left) >= wanted ? wanted : std::size_t(left);
}

ssize_t failed() {
    errno = EIO;
    return -1;
}

// The iovec list cut to at most left bytes.
std::vector<iovec> cut(const iovec* iov, int count, std::int64_t left) {
    std::vector<iovec> kept;
    std::uint64_t room = std::uint64_t(left);
    for (int i = 0; i < count && room > 0; ++i) {
        iovec part = iov[i];
        if (part.iov_len > room) part.iov_len = std::size_t(room);
        room -= part.iov_len;
        kept.push_back(part);
    }
    return kept;
}

// A read of count bytes with left bytes before the fault (see allowance): failed at the
// fault, else passed to read(n) with n cut so that it stops there.
template <class Read>
ssize_t guarded(std::int64_t left, std::size_t count, Read read) {
    if (left == 0 && count > 0) return failed();
    return read(shortened(count, left));
}

// The same for a list of buffers: read(iov, count) gets the list cut at the fault.
template <class Read>
ssize_t guardedList(std::int64_t left, const iovec* iov, int count, Read read) {
    if (left == kNotFaulty) return read(iov, count);
    if (left == 0) return failed();
    const std::vector<iovec> kept = cut(iov, count, left);
    return read(kept.data(), int(kept.size()));
}

bool arm(const char* path, std::uint64_t after) {
    armed.store(false, std::memory_order_release);
    struct stat info {};
    if (!path || ::stat(path, &info) != 0) return false;
    faultDevice.store(std::uint64_t(info.st_dev));
    faultInode.store(std::uint64_t(info.st_ino));
    faultOffset.store(after);
    armed.store(true, std::memory_order_release);
    return true;
}

// Preloaded into a program: armed from its environment.
__attribute__((constructor)) void armFromEnvironment() {
    const char* path = std::getenv("QUILLEX_READ_FAULT_PATH");
    const char* after = std::getenv("QUILLEX_READ_FAULT_AFTER");
    if (path && after) arm(path, std::strtoull(after, nullptr, 10));
}

}  // namespace

namespace quillex::testing {

bool armReadFault(const std::string& path, std::uint64_t after) {
    return arm(path.c_str(), after);
}

void disarmReadFault() {
    armed.store(false, std::memory_order_release);
}

}  // namespace quillex::testing

extern "C" {

ssize_t read(int fd, void* buffer, size_t count) {
    static const auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    return guarded(allowance(fd, -1), count, [&](size_t n) { return real(fd, buffer, n); });
}

ssize_t __read_chk(int fd, void* buffer, size_t count, size_t size) {
    static const auto real = next<ssize_t (*)(int, void*, size_t, size_t)>("__read_chk");
    return guarded(allowance(fd, -1), count, [&](size_t n) { return real(fd, buffer, n, size); });
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    static const auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return guarded(allowance(fd, offset), count,
                   [&](size_t n) { return real(fd, buffer, n, offset); });
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset) {
    static const auto real = next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    return guarded(allowance(fd, offset), count,
                   [&](size_t n) { return real(fd, buffer, n, offset); });
}

ssize_t readv(int fd, const iovec* iov, int count) {
    static const auto real = next<ssize_t (*)(int, const iovec*, int)>("readv");
    return guardedList(allowance(fd, -1), iov, count,
                       [&](const iovec* list, int n) { return real(fd, list, n); });
}

ssize_t preadv(int fd, const iovec* iov, int count, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const iovec*, int, off_t)>("preadv");
    return guardedList(allowance(fd, offset), iov, count,
                       [&](const iovec* list, int n) { return real(fd, list, n, offset); });
}

ssize_t preadv64(int fd, const iovec* iov, int count, off64_t offset) {
    static const auto real = next<ssize_t (*)(int, const iovec*, int, off64_t)>("preadv64");
    return guardedList(allowance(fd, offset), iov, count,
                       [&](const iovec* list, int n) { return real(fd, list, n, offset); });
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t count,
                        unsigned int flags) {
    static const auto real =
        next<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int)>("copy_file_range");
    return guarded(allowance(in, inOffset ? *inOffset : -1), count,
                   [&](size_t n) { return real(in, inOffset, out, outOffset, n, flags); });
}

}  // extern "C"
