// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/FileDescriptor.h"

namespace quillex::core {
namespace {

// The file a symbolic link finally leads to; the path itself when it is none (or dangles).
std::string resolveLinks(const std::string& path) {
    struct stat info;
    // lstat looks at the link itself, where stat would follow it and never report one.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

// The path is cut at its last slash: "/data/a.txt" gives "/data", "/a.txt" gives "/", and a bare
// "a.txt" gives ".".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

Error writeInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return Error::fromErrno(errno);
    Error error = writeAll(fd, bytes);
    // Closing can still report a failed write; an earlier error from writeAll is kept over it.
    if (::close(fd) != 0 && error.ok()) error = Error::fromErrno(errno);
    return error;
}

mode_t newFileMode() {
    // The mask can only be read by setting it, so it is 0 for a moment and then put back. A mask
    // of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

Error FileReplacement::begin(const std::string& path, int& fd) {
    abandon();
    fd = -1;
    struct stat target;
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) return Error::fromErrno(EISDIR);
    // The temporary file shares the target's folder because rename cannot move a file across file
    // systems.
    std::string temp = folderOf(path).append("/.quillex-save-XXXXXX");
    const int made = ::mkostemp(temp.data(), O_CLOEXEC);
    if (made < 0) return Error::fromErrno(errno);
    // The new file takes the old one's permissions, or those a plainly created file would get.
    if (::fchmod(made, exists ? (target.st_mode & 07777) : newFileMode()) != 0) {
        // The error is taken before close and unlink, which may change errno.
        const Error error = Error::fromErrno(errno);
        ::close(made);
        ::unlink(temp.c_str());
        return error;
    }
    // The caller closes fd before commit, so a duplicate stays open for the fsync there.
    syncFd_ = ::dup(made);
    target_ = path;
    temp_ = std::move(temp);
    fd = made;
    return Error::none();
}

Error FileReplacement::commit() {
    if (!active()) return Error::none();
    Error error;
    // The content must reach the disk before the name does, or a crash could leave the target's
    // name on an incomplete file.
    if (syncFd_ >= 0 && ::fsync(syncFd_) != 0) error = Error::fromErrno(errno);
    if (error.ok() && ::rename(temp_.c_str(), target_.c_str()) != 0)
        error = Error::fromErrno(errno);
    if (error.failed()) {
        abandon();
        return error;
    }
    if (syncFd_ >= 0) ::close(syncFd_);
    syncFd_ = -1;
    // The rename itself reaches the disk with the folder; a failure here loses nothing.
    const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // An empty temp_ makes the replacement inactive, so the destructor's abandon has nothing to
    // unlink.
    temp_.clear();
    target_.clear();
    return Error::none();
}

// Also runs from begin and the destructor; with nothing begun, or after a commit, there is nothing
// to close or remove.
void FileReplacement::abandon() {
    if (syncFd_ >= 0) ::close(syncFd_);
    syncFd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    target_.clear();
}

Error safeSave(const std::string& requested, std::string_view bytes) {
    // The rename in commit would replace a link itself, so the replacement is begun on the file it
    // leads to.
    const std::string path = resolveLinks(requested);
    struct stat target;
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) return Error::fromErrno(EISDIR);
    if (exists && !S_ISREG(target.st_mode)) return writeInPlace(path, bytes);

    FileReplacement replacement;
    int fd = -1;
    if (Error error = replacement.begin(path, fd); error.failed()) return error;
    Error error = writeAll(fd, bytes);
    if (::close(fd) != 0 && error.ok()) error = Error::fromErrno(errno);
    if (error.ok()) error = replacement.commit();
    return error;  // an uncommitted replacement removes its temporary file
}

}  // namespace quillex::core
