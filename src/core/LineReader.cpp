// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/ByteMasks.h"
#include "core/Interrupt.h"
#include "core/ScanChoice.h"

namespace quillex::core {

namespace {

template <class Masks>
QUILLEX_INLINE const char* lineEndIn(const char* p, const char* stop) {
    for (; p < stop; p += 64) {
        std::uint64_t ends = Masks::template of<false>(p, '\r').ends;
        ends &= bitsBefore(p, stop);
        if (ends) return p + __builtin_ctzll(ends);
    }
    return nullptr;
}

const char* lineEndPlain(const char* p, const char* stop) {
    return lineEndIn<Sse2Masks>(p, stop);
}

#if QUILLEX_HAVE_AVX2_KERNELS
QUILLEX_AVX2 const char* lineEndAvx2(const char* p, const char* stop) {
    return lineEndIn<Avx2Masks>(p, stop);
}
#endif

}  // namespace

const char* LineReader::findLineEnd(const char* p, const char* stop) {
#if QUILLEX_HAVE_AVX2_KERNELS
    static const auto kernel = scanWithAvx2() ? &lineEndAvx2 : &lineEndPlain;
    return kernel(p, stop);
#else
    return lineEndPlain(p, stop);
#endif
}

LineReader::~LineReader() {
    close();
}

void LineReader::reset() {
    eof_ = false;
    interrupted_ = false;
    regular_ = false;
    begin_ = end_ = 0;
    limit_ = kNoLimit;
    readSoFar_ = consumed_ = lines_ = 0;
    error_ = Error::none();
    atStart_ = true;
    decoder_.reset();
}

void LineReader::setDecoder(std::unique_ptr<SourceDecoder> decoder) {
    decoder_ = std::move(decoder);
    if (decoder_ && limit_ != kNoLimit) decoder_->setRawLimit(limit_ - readSoFar_);
}

void LineReader::skipMark() {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    const std::size_t held = std::min(end_ - begin_, mark.size());
    if (std::string_view(buffer_.data() + begin_, held) != mark.substr(0, held)) {
        atStart_ = false;
    } else if (held == mark.size()) {
        begin_ += held;
        consumed_ += held;
        atStart_ = false;
    }
}

void LineReader::sizeBuffer() {
    // A source of known size below two blocks is read whole into a buffer of its own size: a
    // fresh reader opening a small file (a layout, a preview's sample) does not fill 512 KiB.
    const std::size_t standard = blockSize_ * 2 + kPadding;
    const std::size_t size = limit_ < blockSize_ * 2 ? std::size_t(limit_) + kPadding : standard;
    if (buffer_.size() < size || buffer_.size() > standard) buffer_.assign(size, '\0');
}

Error LineReader::open(const std::string& path) {
    close();
    reset();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return error_ = Error::fromErrno(errno);
    return adopt(fd);
}

Error LineReader::adopt(int fd) {
    close();
    reset();
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error_ = Error::fromErrno(errno);
        ::close(fd);
        return error_;
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return error_ = Error::fromErrno(EISDIR);
    }
    fd_ = fd;
    ownsFd_ = true;
    regular_ = S_ISREG(info.st_mode);
    // A size of 0 sets no limit: files in /proc have content and no size, and an empty file
    // gives no line, so nothing of it can be written back to be read.
    if (S_ISREG(info.st_mode) && info.st_size > 0) limit_ = std::uint64_t(info.st_size);
    sizeBuffer();
    return Error::none();
}

void LineReader::attach(int fd) {
    close();
    reset();
    fd_ = fd;
    ownsFd_ = false;
    // Standard input redirected from a file may be the file standard output appends to: read
    // it only up to where it ends now, from the descriptor's offset on, as open() does (a size
    // of 0 likewise sets no limit).
    struct stat info {};
    regular_ = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular_ && info.st_size > 0) {
        const off_t offset = ::lseek(fd, 0, SEEK_CUR);
        if (offset >= 0) limit_ = offset < info.st_size ? std::uint64_t(info.st_size - offset) : 0;
    }
    sizeBuffer();
}

void LineReader::attachBytes(std::vector<char>&& bytes) {
    close();
    reset();
    const std::size_t size = bytes.size();
    bytes.resize(size + kPadding);
    buffer_ = std::move(bytes);
    end_ = size;
    limit_ = readSoFar_ = size;
    eof_ = true;
}

std::vector<char> LineReader::takeAttachedBytes() {
    // Attached bytes are never moved within the buffer: nothing is read after them.
    std::vector<char> bytes = std::move(buffer_);
    bytes.resize(end_);
    buffer_.clear();
    begin_ = end_ = 0;
    return bytes;
}

void LineReader::close() {
    if (fd_ >= 0 && ownsFd_) ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
    // A buffer grown for one long line is given back; the reader may live on in a window.
    begin_ = end_ = 0;
    if (grownForLongLine(0)) std::vector<char>().swap(buffer_);
}

bool LineReader::fill() {
    if (eof_ || fd_ < 0) return false;
    // Move the unread tail to the front; grow only when one line outgrows the buffer.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == 0) releaseSpareMemory();
    if (!makeRoom()) return eof_ = true, false;
    std::size_t want = buffer_.size() - kPadding - end_;
    if (limit_ != kNoLimit && !decoder_) {  // a decoder keeps to the limit itself
        const std::uint64_t left = limit_ - readSoFar_;
        if (left == 0) return eof_ = true, false;
        if (left < want) want = std::size_t(left);
    }
    const bool stoppable = !(readOnAfterStop_ && regular_);
    for (;;) {
        // Ctrl+C is looked at around every read, not only when one is cut short: input that
        // keeps coming must not keep an interrupted run going.
        if (stoppable && interruptRequested()) return eof_ = interrupted_ = true, false;
        const ssize_t got = decoder_ ? decoder_->read(fd_, buffer_.data() + end_, want)
                                     : ::read(fd_, buffer_.data() + end_, want);
        if (got > 0) {
            if (stoppable && interruptRequested()) return eof_ = interrupted_ = true, false;
            end_ += std::size_t(got);
            readSoFar_ += std::uint64_t(got);
            if (atStart_) skipMark();
            return true;
        }
        if (got == 0) return eof_ = true, false;
        if (errno == EINTR) continue;
        // The text before invalid text was handed out: its lines are those taken and those
        // still held.
        error_ = decoder_ && errno == EILSEQ
                     ? decoder_->placeError(lines_ + lineEndsIn(std::string_view(
                                                         buffer_.data() + begin_, end_ - begin_)))
                     : Error::fromErrno(errno);
        eof_ = true;
        return false;
    }
}

std::size_t LineReader::roomFor(std::size_t pending) const {
    return std::max(blockSize_ * 2, pending + blockSize_) + kPadding;
}

bool LineReader::grownForLongLine(std::size_t pending) const {
    return buffer_.size() > 2 * roomFor(pending);
}

void LineReader::releaseSpareMemory() {
    const std::size_t pending = end_ - begin_;
    if (!grownForLongLine(pending)) return;
    std::vector<char> smaller(roomFor(pending));
    if (pending) std::memcpy(smaller.data(), buffer_.data() + begin_, pending);
    buffer_.swap(smaller);
    begin_ = 0;
    end_ = pending;
}

bool LineReader::makeRoom() {
    // Room for a block, or for all that is left of a source of known size.
    const std::size_t room = buffer_.size() - kPadding - end_;
    if (room >= blockSize_ || (limit_ != kNoLimit && !decoder_ && room >= limit_ - readSoFar_))
        return true;
    if (end_ < lineLimit_) {
        try {
            buffer_.resize(buffer_.size() * 2);
            return true;
        } catch (const std::bad_alloc&) {
        }
    }
    error_ = Error::of(ErrorKind::OutOfMemory);
    return false;
}

std::uint64_t LineReader::sourcePosition() const {
    if (!decoder_ || readSoFar_ == 0) return consumed_;
    return std::uint64_t(double(decoder_->rawRead()) * double(consumed_) / double(readSoFar_));
}

bool LineReader::atEnd() {
    // A read may hand out nothing but a byte order mark, skipped: read on.
    while (begin_ == end_)
        if (!fill()) return true;
    return false;
}

bool LineReader::nextSlow(std::string_view& line) {
    std::size_t scanFrom = begin_;
    for (;;) {
        const char* base = buffer_.data();
        const char* p = base + scanFrom;
        const char* stop = base + end_;
        const char* found = findLineEnd(p, stop);
        if (found) {
            std::size_t endLength = 1;
            if (*found == '\r') {
                if (found + 1 == stop) {
                    // A CR at the block's end: the next block tells whether an LF follows.
                    const std::size_t offset = std::size_t(found - base) - begin_;
                    if (fill()) {
                        scanFrom = begin_ + offset;
                        continue;
                    }
                    base = buffer_.data();
                    found = base + begin_ + offset;
                } else if (found[1] == '\n') {
                    endLength = 2;
                }
            }
            const std::size_t length = std::size_t(found - (base + begin_));
            line = std::string_view(base + begin_, length);
            begin_ += length + endLength;
            consumed_ += length + endLength;
            ++lines_;
            return true;
        }
        const std::size_t scanned = end_ - begin_;
        if (!fill()) {
            // After a read failure or Ctrl+C the unfinished line is dropped: handed out, it
            // would be converted as a whole record that the source does not hold.
            if (error_.failed() || interrupted_) begin_ = end_;
            if (begin_ == end_) return false;
            line = std::string_view(buffer_.data() + begin_, end_ - begin_);
            consumed_ += end_ - begin_;
            begin_ = end_;
            ++lines_;
            return true;
        }
        scanFrom = begin_ + scanned;
    }
}

}  // namespace quillex::core
