// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Streams the lines of a source: a line ends at CR LF, at a lone CR or at a lone LF; the last
// line needs no end. Bytes are passed through untouched. Reads in large blocks, and never more
// than the bytes a regular file had when it was opened, so a source that is also the destination
// cannot grow under the reader.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Error.h"
#include "core/SourceDecoder.h"

namespace quillex::core {

class LineReader {
  public:
    static constexpr std::size_t kBlockSize = 256 * 1024;
    // Every line handed out is followed by at least this many readable bytes (of no particular
    // value), so a converter may load whole 16-byte blocks up to the line's end, and the comma
    // splitter may split a line where it lies (CommaSplitter::kReadablePast).
    static constexpr std::size_t kPadding = 64;
    // The longest line held: past it (or when memory runs out first) the read fails with
    // "Out of memory" instead of growing the buffer without end (/dev/zero as a source).
    static constexpr std::size_t kDefaultLineLimit = std::size_t{2} << 30;

    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Opens a file by name; the error is also kept in error().
    Error open(const std::string& path);
    // Reads from a descriptor opened for it, and closes it (a folder is refused, as by open).
    Error adopt(int fd);
    // Reads from a descriptor the reader does not own (standard input); a regular file behind
    // it is read only up to the size it has now.
    void attach(int fd);
    // Reads the given bytes as the whole source (a block of a larger one, converted apart);
    // no descriptor is read.
    void attachBytes(std::vector<char>&& bytes);
    // The bytes given to attachBytes, taken back; the reader is then at its end.
    std::vector<char> takeAttachedBytes();
    // The descriptor read (-1 for none or for bytes), for a reader that cuts the source itself.
    int descriptor() const { return fd_; }
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // After a stop request a blocked read gives up, and so does every later one. With this set,
    // a regular file is read on all the same (its reads cannot block): a run whose unit spans
    // several lines can finish the unit it is in. Other sources still give up.
    void setReadOnAfterStop(bool on) { readOnAfterStop_ = on; }
    // True when a stop request ended the reading (the line it was in is not handed out).
    bool interrupted() const { return interrupted_; }
    // A lower limit than kDefaultLineLimit (for tests and small machines).
    void setLineLimit(std::size_t bytes) { lineLimit_ = bytes; }
    // A smaller block than kBlockSize, from the next open on: lets tests reach block edges with
    // small sources.
    void setBlockSize(std::size_t bytes) { blockSize_ = bytes; }
    // Gives back a buffer grown for a long line once that line is taken (the lines handed out
    // before become invalid, as with next()). Reading calls it itself when nothing is pending.
    void releaseSpareMemory();
    // Reads through a decoder (a character set, records of a fixed length) from here on; set
    // after opening, before the first line. Opening again drops it.
    void setDecoder(std::unique_ptr<SourceDecoder> decoder);
    const SourceDecoder* decoder() const { return decoder_.get(); }
    // For a run that reads the source itself through the reader's decoder (in blocks).
    SourceDecoder* decoder() { return decoder_.get(); }
    // The bytes read and not yet handed out (after atEnd(), the first block of a source).
    std::string_view buffered() const { return {buffer_.data() + begin_, end_ - begin_}; }

    // The next line, valid until the next call; false at the end of the source or after a
    // read failure (see error()).
    bool next(std::string_view& line) {
        // Inline the usual case: a line end inside the bytes read, with the byte after it there.
        const char* const base = buffer_.data();
        const char* const p = base + begin_;
        const char* const stop = base + end_;
        if (p != stop) {
            const char* const found = lineEndNear(p, stop);
            if (found && stop - found > 1) {
                const std::size_t length = std::size_t(found - p);
                const std::size_t taken = length + 1 + (*found == '\r' && found[1] == '\n');
                line = std::string_view(p, length);
                begin_ += taken;
                consumed_ += taken;
                ++lines_;
                return true;
            }
        }
        return nextSlow(line);
    }
    // The line end of the line last handed out: "\r\n", "\r", "\n", or "" for a last line
    // without one; valid until the next call of next() or atEnd(). Read from the bytes just
    // consumed, so the hot path keeps no extra state.
    std::string_view lineEnd() const {
        const char* const base = buffer_.data();
        if (begin_ == 0) return {};
        if (base[begin_ - 1] == '\n')
            return begin_ >= 2 && base[begin_ - 2] == '\r' ? std::string_view("\r\n")
                                                           : std::string_view("\n");
        if (base[begin_ - 1] == '\r') return "\r";
        return {};
    }
    // True when no further line can be read.
    bool atEnd();

    // For converters that take many lines in one pass: the bytes read and not yet handed out
    // (followed by kPadding readable bytes), and skip(n) to take the first n of them, which
    // must be whole lines with their ends, lines of them. Lines the pass does not take are read
    // by next().
    std::string_view unread() const { return {buffer_.data() + begin_, end_ - begin_}; }
    void skip(std::size_t n, std::size_t lines) {
        begin_ += n;
        consumed_ += n;
        lines_ += lines;
    }

    // Lines handed out (or skipped) so far.
    std::uint64_t linesRead() const { return lines_; }
    // Bytes of the source consumed so far, line ends included (of the decoded text, with a
    // decoder).
    std::uint64_t position() const { return consumed_; }
    // The same in the source's own bytes, what its size is measured in (for progress): with a
    // decoder, the bytes it read in the share of its text consumed.
    std::uint64_t sourcePosition() const;
    // The size the source had when it was opened (0 when unknown, as for a pipe).
    std::uint64_t sizeAtOpen() const { return limit_ == kNoLimit ? 0 : limit_; }
    const Error& error() const { return error_; }

  private:
    static constexpr std::uint64_t kNoLimit = ~std::uint64_t{0};

    bool nextSlow(std::string_view& line);
    // The first CR or LF in the first 64 bytes of [p, stop), p < stop: most lines end there, so
    // one test decides. Reads up to kPadding bytes past stop; those are masked off. Null for none.
    static const char* lineEndNear(const char* p, const char* stop);
    // The first CR or LF in [p, stop), 64 bytes at a time through the widest scanning kernel the
    // processor has (core::scanWithAvx2()), for the lines that go on past their first 64 bytes.
    static const char* findLineEnd(const char* p, const char* stop);
    bool fill();      // reads one more block after the unread bytes; false at end or on error
    bool makeRoom();  // room for one more block; false (the error kept) when it cannot be had
    // The buffer size pending bytes need, and whether the buffer is far past it (grown for a long
    // line since).
    std::size_t roomFor(std::size_t pending) const;
    bool grownForLongLine(std::size_t pending) const;
    void reset();
    void sizeBuffer();  // the buffer for a source just opened, once its size is known
    void skipMark();    // a UTF-8 byte order mark at the start is not data

    int fd_ = -1;
    bool ownsFd_ = false;
    bool eof_ = false;
    bool interrupted_ = false;  // Ctrl+C ended a blocked read
    bool regular_ = false;      // a regular file: its reads never block
    bool readOnAfterStop_ = false;
    bool atStart_ = true;  // nothing handed out or skipped yet
    std::unique_ptr<SourceDecoder> decoder_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // first unread byte in buffer_
    std::size_t end_ = 0;    // one past the last byte read into buffer_
    std::uint64_t limit_ = kNoLimit;
    std::uint64_t readSoFar_ = 0;
    std::uint64_t consumed_ = 0;
    std::uint64_t lines_ = 0;  // handed out: the line a decoder's failure is in
    std::size_t lineLimit_ = kDefaultLineLimit;
    std::size_t blockSize_ = kBlockSize;
    Error error_;
};

inline const char* LineReader::lineEndNear(const char* p, const char* stop) {
    static_assert(kPadding >= 64);
    const std::size_t left = std::size_t(stop - p);
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t ends = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        ends |= std::uint64_t(unsigned(_mm_movemask_epi8(
                    _mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)))))
                << (16 * i);
    }
    if (left < 64) ends &= (std::uint64_t{1} << left) - 1;
    return ends ? p + __builtin_ctzll(ends) : nullptr;
#else
    for (const char* const last = p + (left < 64 ? left : 64); p != last; ++p)
        if (*p == '\r' || *p == '\n') return p;
    return nullptr;
#endif
}

}  // namespace quillex::core
