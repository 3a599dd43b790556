#pragma once
// Appends to a destination through a large buffer: creates a missing file, never truncates,
// and keeps the first error with its standard text. Records are built directly in the buffer.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Error.h"
#include "core/OutBuffer.h"

namespace quillex::core {

class AppendWriter {
  public:
    static constexpr std::size_t kFlushThreshold = 256 * 1024;

    AppendWriter() = default;
    ~AppendWriter();  // flushes and closes
    AppendWriter(const AppendWriter&) = delete;
    AppendWriter& operator=(const AppendWriter&) = delete;

    Error open(const std::string& path);
    // Writes to a descriptor the writer does not own (standard output).
    void attach(int fd);
    // Flushes and closes; the error, if any, stays in error().
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // The pending bytes: a converter appends a record's text here, then calls endRecord().
    OutBuffer& buffer() { return buffer_; }
    void write(std::string_view text) { buffer_.append(text); }
    // Ends the record with CR LF and writes the buffer out once it is large.
    void endRecord() {
        buffer_.append("\r\n");
        // Without a destination the first record already fails, as an unbuffered write would.
        if (fd_ < 0)
            flush();
        else if (buffer_.size() >= kFlushThreshold)
            flushToPage();
    }
    // Writes out everything pending. Bytes that fail to be written are dropped, not retried.
    void flush();

    std::uint64_t bytesWritten() const { return written_; }
    const Error& error() const { return error_; }

  private:
    // Writes out the pending bytes up to a page boundary of the file and keeps the rest: the
    // kernel copies whole pages at a much lower cost than a write that starts or ends inside one.
    void flushToPage();
    // Writes the first n pending bytes; false (the error kept) when a write fails.
    bool writeOut(std::size_t n);

    int fd_ = -1;
    bool ownsFd_ = false;
    OutBuffer buffer_;
    std::uint64_t written_ = 0;
    std::uint64_t startOffset_ = 0;  // the destination's size when opened (for flushToPage)
    Error error_;
};

// Size in bytes of the named file, or -1 when it has none (missing, unreadable).
std::int64_t fileSize(const std::string& path);
// Whether the name is that of a folder (following symbolic links).
bool isFolder(const std::string& path);

}  // namespace quillex::core
