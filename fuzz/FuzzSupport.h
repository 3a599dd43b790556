// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: property checks that stop the fuzzer with a message, inputs made
// of two parts, lines followed by the padding the engine's readers guarantee, and inputs as
// files for the code that reads by name or descriptor.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define QUILLEX_FUZZ_HAVE_ASAN 1
#endif
#endif

namespace quillex::fuzz {

// A property that failed: libFuzzer saves the input that broke it.
#define QUILLEX_FUZZ_CHECK(condition)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Inputs with two parts (a layout and a source, a pattern and a value) hold the first, this
// marker, then the second; fuzz/run.sh joins seed pairs the same way.
inline constexpr std::string_view kPartMarker = "\n\xff\x00\xff\n";

// The parts around the first marker; without one, everything is the second part.
inline std::pair<std::string_view, std::string_view> splitParts(std::string_view input) {
    const std::size_t at = input.find(std::string_view(kPartMarker.data(), kPartMarker.size()));
    if (at == std::string_view::npos) return {{}, input};
    return {input.substr(0, at), input.substr(at + kPartMarker.size())};
}

// A copy of text followed by padding bytes of the given value, as a LineReader's lines are; the
// view is valid while the object lives. ASan sees any read past the padding.
class PaddedText {
  public:
    explicit PaddedText(std::string_view text, std::size_t padding = 64, char fill = '"')
        : storage_(text.begin(), text.end()) {
        storage_.resize(text.size() + padding, fill);
        view_ = std::string_view(storage_.data(), text.size());
    }
    std::string_view view() const { return view_; }

  private:
    std::vector<char> storage_;
    std::string_view view_;
};

// Marks bytes that must not be read (a read of them stops the fuzzer), and gives them back.
inline void forbid(const char* at, std::size_t size) {
#if QUILLEX_FUZZ_HAVE_ASAN
    __asan_poison_memory_region(at, size);
#else
    (void)at, (void)size;
#endif
}
inline void allow(const char* at, std::size_t size) {
#if QUILLEX_FUZZ_HAVE_ASAN
    __asan_unpoison_memory_region(at, size);
#else
    (void)at, (void)size;
#endif
}

// Copies of a source's lines, each followed by padding, as a LineReader's lines are: made once
// per source and shared by every reading of it (the readers under test only read them). The
// copies share one buffer, each padding followed by bytes that must not be read, as the end of
// an allocation of its own would be.
class PaddedCopies {
  public:
    static constexpr std::size_t kPadding = 64;
    explicit PaddedCopies(const std::vector<std::string_view>& lines) : lines_(lines) {
        std::size_t total = 0;
        for (const std::string_view line : lines) total += slot(line.size());
        buffer_.assign(total, '"');
        char* at = buffer_.data();
        for (const std::string_view line : lines) {
            std::copy(line.begin(), line.end(), at);
            copies_.emplace_back(at, line.size());
            const std::size_t used = line.size() + kPadding;
            forbid(at + used, slot(line.size()) - used);
            at += slot(line.size());
        }
    }
    ~PaddedCopies() { allow(buffer_.data(), buffer_.size()); }
    PaddedCopies(const PaddedCopies&) = delete;
    PaddedCopies& operator=(const PaddedCopies&) = delete;

    const std::vector<std::string_view>& lines() const { return lines_; }
    std::string_view operator[](std::size_t i) const { return copies_[i]; }

  private:
    // A line's copy, its padding and at least 16 unreadable bytes, up to a multiple of 8 (the
    // sanitizer's granule: every copy starts on one).
    static std::size_t slot(std::size_t size) { return (size + kPadding + 16 + 7) / 8 * 8; }
    const std::vector<std::string_view>& lines_;
    std::vector<char> buffer_;
    std::vector<std::string_view> copies_;
};

// The lines handed out one at a time, as a LineReader hands out continuation lines; every line
// handed out stays readable while the copies live.
struct PaddedLines {
    explicit PaddedLines(const PaddedCopies& copies) : lines(copies.lines()), copies_(copies) {}
    const std::vector<std::string_view>& lines;
    std::size_t next_ = 0;
    bool next(std::string_view& line) {
        if (next_ == lines.size()) return false;
        line = copies_[next_++];
        return true;
    }
    // The padded copy of line i, handed out or not.
    std::string_view padded(std::size_t i) const { return copies_[i]; }
    // The lines are split at LF.
    std::string_view lineEnd() const { return "\n"; }

  private:
    const PaddedCopies& copies_;
};

// Bytes as an anonymous in-memory file, for code that reads a descriptor or a path
// (path() names it through /proc). A target keeps one for every input and gives it each
// input's bytes with assign(): creating and closing a file per input costs more than most runs.
class MemoryFile {
  public:
    explicit MemoryFile(std::string_view bytes = {}) {
        fd_ = memfd_create("quillex-fuzz", 0);
        QUILLEX_FUZZ_CHECK(fd_ >= 0);
        path_ = "/proc/self/fd/" + std::to_string(fd_);
        assign(bytes);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // The file holds exactly these bytes, and its offset is at the start.
    void assign(std::string_view bytes) {
        // Written over, then cut: the pages the file has are kept, not freed and faulted in again.
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, off_t(done));
            QUILLEX_FUZZ_CHECK(n > 0);
            done += std::size_t(n);
        }
        QUILLEX_FUZZ_CHECK(::ftruncate(fd_, off_t(bytes.size())) == 0);
        QUILLEX_FUZZ_CHECK(::lseek(fd_, 0, SEEK_SET) == 0);
    }

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Everything the file holds now (after a converter wrote to it).
    std::string contents() const {
        std::string all;
        contentsInto(all);
        return all;
    }
    // The same into a buffer the caller keeps from input to input: a fresh large one comes
    // from fresh pages under ASan, and faulting them in costs more than the run.
    void contentsInto(std::string& all) const {
        all.clear();
        char block[65536];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(fd_, block, sizeof block, at);
            QUILLEX_FUZZ_CHECK(n >= 0);
            if (n == 0) return;
            all.append(block, std::size_t(n));
            at += n;
        }
    }

  private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace quillex::fuzz
