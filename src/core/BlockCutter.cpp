// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BlockCutter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/BlockText.h"
#include "core/Interrupt.h"
#include "core/LineReader.h"

namespace quillex::core {

BlockCutter::BlockCutter(int fd, std::uint64_t limit, std::size_t blockSize,
                         std::uint64_t linesPerUnit, std::string_view alreadyRead)
    : fd_(fd),
      left_(limit ? limit : ~std::uint64_t{0}),
      blockSize_(std::max<std::size_t>(blockSize, 1)),
      linesPerUnit_(std::max<std::uint64_t>(linesPerUnit, 1)) {
    pending_.assign(alreadyRead.begin(), alreadyRead.end());
    // The limit counts from the file's start; what was read before counts against it.
    if (limit) {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        left_ = at > 0 ? (std::uint64_t(at) < limit ? limit - std::uint64_t(at) : 0) : limit;
    }
}

bool BlockCutter::readMore() {
    if (eof_) return false;
    if (left_ == 0) return eof_ = true, false;
    std::size_t want =
        std::max(blockSize_, pending_.size()) - std::min(blockSize_, pending_.size());
    want = std::max<std::size_t>(want, 64 * 1024);
    if (want > left_) want = std::size_t(left_);
    const std::size_t had = pending_.size();
    // A line past the reader's limit fails as it does in one pass, not by exhausting memory.
    if (had >= LineReader::kDefaultLineLimit) return outOfMemory();
    try {
        // Room for the reader's padding too, so that the block is handed on without a copy.
        pending_.reserve(had + want + LineReader::kPadding);
        pending_.resize(had + want);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    for (;;) {
        if (stopDue(position_ > 0 || had > 0)) {
            pending_.resize(had);
            interrupted_ = eof_ = true;
            return false;
        }
        const ssize_t got = reads_ ? reads_->read(fd_, pending_.data() + had, want)
                                   : ::read(fd_, pending_.data() + had, want);
        if (got > 0) {
            pending_.resize(had + std::size_t(got));
            if (left_ != ~std::uint64_t{0}) left_ -= std::uint64_t(got);
            return true;
        }
        pending_.resize(had);
        if (got == 0) return eof_ = true, false;
        if (errno == EINTR) continue;
        error_ = Error::fromErrno(errno);
        eof_ = true;
        return false;
    }
}

bool BlockCutter::stopDue(bool inHand) const {
    if (interruptRequested()) return true;
    if (!stop_) return false;
    if (inHand && stop_->requested()) return true;
    // A read that would wait gives way to the stop; one that would not is done first.
    return !stop_->waitReadable(fd_) || interruptRequested();
}

bool BlockCutter::outOfMemory() {
    error_ = Error::of(ErrorKind::OutOfMemory);
    eof_ = true;
    return false;
}

std::size_t BlockCutter::lastLineEnd(std::size_t within) const {
    const char* data = pending_.data();
    for (std::size_t i = within; i > 0; --i)
        if (data[i - 1] == '\n') return i;
    // No LF: after the last CR whose next byte is known not to be an LF.
    for (std::size_t i = within; i > 0; --i) {
        if (data[i - 1] != '\r') continue;
        if (i < pending_.size() ? data[i] != '\n' : eof_) return i;
    }
    return 0;
}

std::size_t BlockCutter::firstLineEnd(std::size_t from) const {
    const char* data = pending_.data();
    const std::size_t size = pending_.size();
    for (std::size_t i = from; i < size; ++i) {
        if (data[i] == '\n') return i + 1;
        if (data[i] != '\r') continue;
        if (i + 1 < size) return data[i + 1] == '\n' ? i + 2 : i + 1;
        return eof_ ? i + 1 : 0;  // the next byte decides
    }
    return 0;
}

std::size_t BlockCutter::unitEnd() const {
    // Counts line ends from the front; the block may end after every linesPerUnit_-th. The next
    // CR and LF are found with memchr and kept until passed, so each byte is looked at once.
    const char* data = pending_.data();
    const std::size_t size = pending_.size();
    const auto find = [&](char byte, std::size_t from) {
        const void* at = std::memchr(data + from, byte, size - from);
        return at ? std::size_t(static_cast<const char*>(at) - data) : size;
    };
    std::uint64_t lines = 0;
    std::size_t best = 0;
    std::size_t nextCr = find('\r', 0), nextLf = find('\n', 0);
    for (std::size_t i = 0; i < size;) {
        if (nextCr < i) nextCr = find('\r', i);
        if (nextLf < i) nextLf = find('\n', i);
        std::size_t after = 0;
        if (nextLf < nextCr) {
            after = nextLf + 1;
        } else if (nextCr == size) {
            break;
        } else if (nextCr + 1 < size) {
            after = data[nextCr + 1] == '\n' ? nextCr + 2 : nextCr + 1;
        } else if (eof_) {
            after = nextCr + 1;
        } else {
            break;  // the next byte decides
        }
        i = after;
        if (++lines % linesPerUnit_ != 0) continue;
        if (after > blockSize_ && best) break;
        best = after;
        if (after >= blockSize_) break;
    }
    return best;
}

std::size_t BlockCutter::cutPoint() const {
    if (eof_ && pending_.size() <= blockSize_) return pending_.size();
    std::size_t cut = 0;
    if (linesPerUnit_ == 1) {
        cut = lastLineEnd(std::min(blockSize_, pending_.size()));
        // A line longer than the block: the block runs to its end.
        if (!cut) cut = firstLineEnd(std::min(blockSize_, pending_.size()));
    } else {
        cut = unitEnd();
    }
    if (!cut && eof_) cut = pending_.size();
    return cut;
}

void BlockCutter::dropUnfinishedLine() {
    const char* data = pending_.data();
    std::size_t keep = pending_.size();
    while (keep > 0 && data[keep - 1] != '\n' && data[keep - 1] != '\r') --keep;
    pending_.resize(keep);
}

void BlockCutter::dropUnfinishedUnit() {
    if (linesPerUnit_ == 1) return;
    // pending_ begins a unit and ends with a line end.
    std::uint64_t lines = 0;
    pending_.resize(wholeUnitsEnd({pending_.data(), pending_.size()}, linesPerUnit_, lines));
    lineEndsDropped_ = lines % linesPerUnit_;
}

bool BlockCutter::next(SourceBlock& block) {
    std::size_t cut = 0;
    for (;;) {
        if (pending_.size() >= blockSize_ || eof_) {
            cut = cutPoint();
            if (cut || eof_) break;
        }
        if (!readMore() && (error_.failed() || interrupted_)) {
            dropUnfinishedLine();
            // A unit a failure cuts short is not converted (one pass drops it too).
            if (error_.failed()) dropUnfinishedUnit();
        }
    }
    if (cut == 0) return false;
    // The block keeps the buffer (and its room for padding); the rest moves to a new one.
    std::vector<char> rest(pending_.begin() + std::ptrdiff_t(cut), pending_.end());
    rest.reserve(blockSize_ + LineReader::kPadding);
    pending_.resize(cut);
    block.bytes.swap(pending_);
    pending_.swap(rest);
    position_ += cut;
    block.end = position_;
    block.progressEnd = reads_ ? reads_->decoder().rawRead() : position_;
    return true;
}

}  // namespace quillex::core
