// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bounded copy of one end of a file, for a preview: only a regular file is read (checked
// before it is opened, and again on the open descriptor), opened without blocking, so a FIFO,
// a device or a folder gives up no byte. The copy lives in an anonymous memory file, which a
// LineReader can read as it reads any source.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Error.h"
#include "core/TextEncoding.h"

namespace quillex::core {

class SourceSample {
  public:
    static constexpr std::size_t kLimit = 64 * 1024;
    enum class Status { Empty, Copied, NotRegular, Failed };
    enum class End { Head, Tail };

    SourceSample() = default;
    ~SourceSample();
    SourceSample(const SourceSample&) = delete;
    SourceSample& operator=(const SourceSample&) = delete;

    // Copies at most limit bytes from the start (Head) or the end (Tail) of the named file.
    Status take(const std::string& path, std::size_t limit = kLimit, End end = End::Head);

    Status status() const { return status_; }
    // The system's text when the file could not be read (Failed).
    const Error& error() const { return error_; }
    // Turns the bytes copied into the text a run's reader gets from them in that set (records
    // of a record length cut into lines): a run over fd() then reads that text. Text not valid
    // in the set ends it there, as if the sample were cut, and is the error returned; a set
    // that is not known is an error too, and leaves the bytes as they were.
    Error decode(const TextEncoding& encoding);

    // The bytes copied.
    std::string_view bytes() const { return bytes_; }
    // True when the file holds more than was copied.
    bool cut() const { return cut_; }
    // Cut where text not valid in the set begins a line: the last line before it is whole.
    bool cutAfterLineEnd() const { return cutAfterLineEnd_; }
    // A descriptor on a memory file holding the bytes, at offset 0; the sample owns it.
    // -1 unless Copied.
    int fd() const { return fd_; }

  private:
    void clear();
    Status fail(int errnum);
    Status fail(Error error);

    Status status_ = Status::Empty;
    Error error_;
    std::string bytes_;
    bool cut_ = false;
    bool cutAfterLineEnd_ = false;
    int fd_ = -1;
};

// What the name stands for, following symbolic links: the preview reads only regular files.
enum class FileKind { Missing, Regular, Other };
FileKind fileKind(const std::string& path);

}  // namespace quillex::core
