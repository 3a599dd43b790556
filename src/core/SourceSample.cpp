// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SourceSample.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/FileDescriptor.h"
#include "core/SourceDecoder.h"

namespace quillex::core {

// Copies one end of a regular file into a string and a memory file, and can then turn both into
// decoded text. take() drops the previous sample, checks the path and fills bytes_ and fd_;
// decode() comes after it, works on a Copied sample and rewrites both, so that the string and the
// descriptor hold the same text. System errors in either go through fail(), which closes the
// memory file and keeps the error for error().
FileKind fileKind(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return FileKind::Missing;
    return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
}

SourceSample::~SourceSample() {
    clear();
}

void SourceSample::clear() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bytes_.clear();
    cut_ = false;
    cutAfterLineEnd_ = false;
    error_ = Error::none();
    status_ = Status::Empty;
}

// An errno of 0 becomes EIO, so that a failure still carries a system error.
SourceSample::Status SourceSample::fail(int errnum) {
    return fail(Error::fromErrno(errnum != 0 ? errnum : EIO));
}

SourceSample::Status SourceSample::fail(Error error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    error_ = std::move(error);
    return status_ = Status::Failed;
}

SourceSample::Status SourceSample::take(const std::string& path, std::size_t limit, End end) {
    clear();
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) return fail(errno);
    if (!S_ISREG(before.st_mode)) return status_ = Status::NotRegular;
    // Without blocking: should the name be swapped for a FIFO after the check, the open does not
    // wait for a writer, and the check below refuses it before any read.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return fail(errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fail(errno);
    if (!S_ISREG(info.st_mode)) return status_ = Status::NotRegular;

    const std::uint64_t size = std::uint64_t(info.st_size);
    // A tail starts limit bytes before the end: of 100000 bytes with a limit of 65536, reading
    // starts at 34464. A file within the limit is read from 0.
    const std::uint64_t from = end == End::Tail && size > limit ? size - limit : 0;
    bytes_.resize(std::size_t(std::min<std::uint64_t>(size, limit)));
    std::size_t got = 0;  // fewer when the file shrank since fstat
    if (const Error error = readAllAt(file.get(), bytes_.data(), bytes_.size(), from, got);
        error.failed())
        return fail(error);
    bytes_.resize(got);
    // Measured against the size fstat gave, so a file that shrank during the read counts as cut
    // too.
    cut_ = size > got;

    fd_ = ::memfd_create("quillex-preview", MFD_CLOEXEC);
    if (fd_ < 0) return fail(errno);
    if (const Error error = writeAll(fd_, bytes_); error.failed()) return fail(error);
    // Writing left the offset at the end; a reader starting there would see no bytes.
    if (::lseek(fd_, 0, SEEK_SET) != 0) return fail(errno);
    return status_ = Status::Copied;
}

Error SourceSample::decode(const TextEncoding& encoding) {
    if (status_ != Status::Copied || (encoding.input.empty() && encoding.recordLength == 0))
        return Error::none();
    SourceDecoder decoder;
    if (Error error = decoder.setCharacterSet(encoding.input, encoding.invalid); error.failed())
        return error;
    decoder.setRecordLength(encoding.recordLength, encoding.columns());
    std::string text;
    Error invalid;
    // A cut sample may end inside a character or a record: that rest is not shown.
    if (!decoder.decode(bytes_, !cut_, text)) {
        // Invalid text is not a Failed sample: the status stays Copied, and the text before it is
        // still written below.
        invalid = decoder.error();
        cut_ = true;
        cutAfterLineEnd_ = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    }
    bytes_ = std::move(text);
    // The error is moved into error_, so the one returned is read from there.
    const auto failed = [this](Error error) {
        fail(std::move(error));
        return error_;
    };
    // Decoded text can be shorter than the bytes it replaces, whose rest would otherwise stay
    // behind it. Truncating does not move the offset, hence the seek.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
        return failed(Error::fromErrno(errno));
    if (Error error = writeAll(fd_, bytes_); error.failed()) return failed(std::move(error));
    if (::lseek(fd_, 0, SEEK_SET) != 0) return failed(Error::fromErrno(errno));
    return invalid;
}

}  // namespace quillex::core
