// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PendingOpen.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/AppendTarget.h"

namespace quillex::core {
namespace {

bool isFifo(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

void PendingOpen::start(const std::string& path, OpenFor purpose) {
    reset();
    path_ = path;
    purpose_ = purpose;
    started_ = true;
    tryAgain();
}

void PendingOpen::tryAgain() {
    if (!waiting()) return;
    if (purpose_ == OpenFor::Reading) {
        // A pipe opens for reading at once without waiting; it is ready once its writer has
        // written or come and gone (Linux reports no hang-up before a writer ever came).
        if (fd_ < 0) {
            fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd_ < 0) {
                error_ = Error::fromErrno(errno);
                return;
            }
            struct stat info {};
            if (::fstat(fd_, &info) == 0 && !S_ISFIFO(info.st_mode)) return becomeReady();
        }
        pollfd wait{fd_, POLLIN, 0};
        if (::poll(&wait, 1, 0) > 0) becomeReady();
        return;
    }
    // Without waiting, a pipe with no reader refuses the open (ENXIO): try again later. A file
    // another run appends to is refused at once (no waitingForLock): a window never blocks.
    AppendOpening how;
    how.withoutWaiting = true;
    const Error error = openAppendTarget(path_, how, fd_);
    if (fd_ >= 0) return becomeReady();
    if (error.text != Error::fromErrno(ENXIO).text || !isFifo(path_)) error_ = error;
}

void PendingOpen::becomeReady() {
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        error_ = Error::fromErrno(errno);
        ::close(fd_);
        fd_ = -1;
        return;
    }
    ready_ = true;
}

int PendingOpen::take() {
    const int fd = ready_ ? fd_ : -1;
    if (ready_) fd_ = -1;
    return fd;
}

void PendingOpen::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
    started_ = ready_ = false;
    error_ = Error::none();
}

}  // namespace quillex::core
