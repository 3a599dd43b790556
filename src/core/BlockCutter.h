// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a source in order and cuts it into blocks that end at line ends, so that each block can
// be converted apart and the outputs joined give the bytes of one pass: a line ends at CR LF,
// at a lone CR or at a lone LF, and a CR LF is never split. A block ends after its last LF, or,
// with none, after its last CR that no LF follows; with several lines to a unit (combine-records'
// groups) a block holds a whole number of units. A line longer than a block makes its block
// longer. Reads no more than the size a regular file had when it was opened.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Error.h"
#include "core/RunStop.h"

namespace quillex::core {

struct SourceBlock {
    std::vector<char> bytes;  // whole lines; capacity left for LineReader::kPadding
    std::uint64_t end = 0;    // the source position after the block
    // The same in the source's own bytes (of a decoded source, those read so far): progress.
    std::uint64_t progressEnd = 0;
};

class DecodedReads;

class BlockCutter {
  public:
    // fd is read from its offset on, up to limit bytes from its start (0: to its end); not
    // closed here. alreadyRead: bytes a reader took from fd before and has not used, which come
    // first (a reader looks at the source's first block before the run).
    BlockCutter(int fd, std::uint64_t limit, std::size_t blockSize, std::uint64_t linesPerUnit,
                std::string_view alreadyRead = {});

    // A stop of this run besides the stop signals: seen once a block is in hand (so a run
    // always gets its first lines), and at once by a read that waits for a pipe.
    void setStop(const RunStop* stop) { stop_ = stop; }

    // The next block; false when the source is done, a read failed (error()) or a stop request
    // ended the reading (interrupted()). Lines read whole before a failure or a stop are still
    // handed out; the unfinished one after them is dropped, as one pass drops it.
    bool next(SourceBlock& block);
    // Cuts the decoded text these reads give instead of the bytes of fd (the limit is then the
    // decoder's). Before the first next().
    void readThrough(DecodedReads* reads) { reads_ = reads; }
    const Error& error() const { return error_; }
    bool interrupted() const { return interrupted_; }
    // The line ends of the unit a failure cut short, not handed out.
    std::uint64_t lineEndsDropped() const { return lineEndsDropped_; }

  private:
    bool readMore();  // false at the end, on error or on a stop
    bool outOfMemory();
    // Where the block may end in pending_: the end of its last unit within the block size, else
    // of its first unit; 0 when pending_ holds no whole unit yet.
    std::size_t cutPoint() const;
    std::size_t lastLineEnd(std::size_t within) const;
    std::size_t firstLineEnd(std::size_t from) const;  // 0: none known yet
    std::size_t unitEnd() const;
    // After a failure or stop: only whole lines stay (a CR at the end counts as a line end).
    void dropUnfinishedLine();
    void dropUnfinishedUnit();  // after a failure: only whole units stay

    bool stopDue(bool inHand) const;

    int fd_;
    const RunStop* stop_ = nullptr;
    DecodedReads* reads_ = nullptr;
    std::uint64_t left_;  // bytes still to read; ~0 for no limit
    std::size_t blockSize_;
    std::uint64_t linesPerUnit_;
    std::vector<char> pending_;
    std::uint64_t position_ = 0;  // source bytes handed out
    bool eof_ = false;
    bool interrupted_ = false;
    std::uint64_t lineEndsDropped_ = 0;
    Error error_;
};

}  // namespace quillex::core
