// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppendTarget.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/Interrupt.h"

namespace quillex::core {
namespace {

Error textError(const char* text) {
    return Error{ErrorKind::System, text};
}

// The name is a symbolic link whose target does not exist.
bool isDanglingLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return false;
    return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// An interrupted wait is tried again unless the user asked the program to stop.
bool retryAfter(int errnum) {
    return errnum == EINTR && !interruptRequested();
}

// Opens without creating first, then creates exclusively: an exclusive creation never goes
// through a link, so a dangling one is seen and refused instead of creating its target.
int openOrCreate(const std::string& path, int flags, bool regularOnly, Error& error) {
    for (int attempt = 0;; ++attempt) {
        int fd = ::open(path.c_str(), flags);
        if (fd >= 0) return fd;
        if (retryAfter(errno)) continue;
        if (errno == ENOENT) {
            fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
            if (fd >= 0) return fd;
            if (retryAfter(errno)) continue;
        }
        const int errnum = errno;
        // Something is there that was not at the first try: a file made since (try again), or
        // a link that leads nowhere.
        if (errnum == EEXIST && isDanglingLink(path)) {
            error = textError(kDanglingLinkText);
            return -1;
        }
        if (errnum != EEXIST || attempt >= 100) {
            // A write-only open of a pipe without a reader, without waiting: ENXIO.
            error = regularOnly && errnum == ENXIO ? textError(kNotRegularText)
                                                   : Error::fromErrno(errnum);
            return -1;
        }
    }
}

// Takes the exclusive lock, waiting for it only where the caller said how to tell the user.
Error lock(int fd, const AppendOpening& how) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // A file system without locks is written as before.
        if (errno != EWOULDBLOCK) return Error::none();
        if (!how.waitingForLock) return textError(kLockedText);
        how.waitingForLock();
        while (::flock(fd, LOCK_EX) != 0) {
            if (retryAfter(errno)) continue;
            return errno == EINTR ? Error::fromErrno(EINTR) : Error::none();
        }
        return Error::none();
    }
    return Error::none();
}

// Opened without waiting, the file is written as any other: writes may wait again.
Error clearNonBlocking(int fd) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
        return Error::fromErrno(errno);
    return Error::none();
}

}  // namespace

Error openAppendTarget(const std::string& path, const AppendOpening& how, int& fd) {
    int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
    if (how.appendFlag) flags |= O_APPEND;
    if (how.links == LinkPolicy::Refuse) flags |= O_NOFOLLOW;
    if (how.regularOnly || how.withoutWaiting) flags |= O_NONBLOCK;
    Error error;
    fd = openOrCreate(path, flags, how.regularOnly, error);
    if (fd < 0) return error;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = Error::fromErrno(errno);
    } else if (how.regularOnly && !S_ISREG(info.st_mode)) {
        error = textError(kNotRegularText);
    } else if (S_ISREG(info.st_mode)) {
        error = lock(fd, how);
        if (error.ok() && !how.appendFlag && ::lseek(fd, 0, SEEK_END) < 0)
            error = Error::fromErrno(errno);
    }
    if (error.ok() && (flags & O_NONBLOCK)) error = clearNonBlocking(fd);
    if (error.failed()) {
        ::close(fd);
        fd = -1;
    }
    return error;
}

AppendOpening workFileOpening(std::function<void()> waitingForLock) {
    AppendOpening how;
    how.links = LinkPolicy::Refuse;
    how.regularOnly = true;
    how.waitingForLock = std::move(waitingForLock);
    return how;
}

}  // namespace quillex::core
