// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line-by-line run that converts the lines already read many at a time, in one pass over their
// bytes that finds the line ends and the method's special bytes together, and ends them as
// records in one go: no per-record bookkeeping. Lines the pass leaves (one whose end is not read
// yet, a long one, one the method's rule takes another way) go through the line converter, one
// at a time, as LineByLineRun takes every line; both give the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/RecordRun.h"

namespace quillex::core {

// What a pass took: whole lines only.
struct BlockPass {
    std::size_t taken = 0;    // bytes of source, line ends included
    std::size_t records = 0;  // records written, one per line
    char* out = nullptr;      // the end of their bytes, line ends included
    std::size_t lines = 0;    // lines taken, where a record holds more than one (else 0)
};

// Block: BlockPass(const char* p, std::size_t n, char* d, std::size_t most, std::uint32_t* ends)
// converts whole lines at the front of [p, p + n) (kPadding readable bytes follow) into d, at
// most `most` of them, taking only a line whose end is followed by another byte; when ends is not
// null, ends[i] is where record i ends, from d. Block::kRoomPerByte bounds the bytes it writes,
// whole-block stores included, per byte of [p, p + n), plus kRoom.

// Converts the whole lines read, up to want of them, through block; how many it took. The room
// a pass claims stays near what a tab pass takes, whatever the block writes per byte, so that
// memory is what the writer holds today.
template <class Block>
std::size_t takeBlockPass(LineReader& source, AppendWriter& destination, const Block& block,
                          std::uint64_t want) {
    using Lines = LineByLineRun<void (*)(std::string_view, OutBuffer&)>;  // its pass bounds
    constexpr std::size_t kPassRoom = 64 * 1024;
    constexpr std::size_t kMostBytes = std::min(Lines::kPassBytes, kPassRoom / Block::kRoomPerByte);
    constexpr std::size_t kMostRecords = Lines::kPassRecords;
    const std::string_view bytes = source.unread();
    if (bytes.size() < 2) return 0;
    const std::size_t n = std::min(bytes.size(), kMostBytes);
    const std::size_t most = std::size_t(std::min<std::uint64_t>(want, kMostRecords));
    OutBuffer& out = destination.buffer();
    const std::size_t start = out.size();
    char* const d = out.claim(Block::kRoomPerByte * n + Block::kRoom);
    std::uint32_t ends[kMostRecords];
    const BlockPass done =
        block(bytes.data(), n, d, most, destination.recordEndsWanted() ? ends : nullptr);
    if (done.records == 0) return 0;
    source.skip(done.taken, done.lines ? done.lines : done.records);
    out.commit(done.out);
    destination.endRecords(start, done.records, ends);
    return done.records;
}

// The steps of a run that takes block passes where it can: up to max records, a pass
// (pass(want): the records it took, 0 for none) tried before each single step (step(): false
// at the end).
template <class Pass, class Step>
std::uint64_t stepsWithBlockPasses(std::uint64_t max, Pass&& pass, Step&& step) {
    std::uint64_t done = 0;
    while (done < max) {
        if (const std::size_t records = pass(max - done)) {
            done += records;
            continue;
        }
        if (!step()) break;
        ++done;
    }
    return done;
}

template <class Convert, class Block>
class BlockLineRun final : public RecordRun {
  public:
    BlockLineRun(LineReader& source, AppendWriter& destination, Convert convert, Block block)
        : source_(source),
          destination_(destination),
          lines_(source, destination, std::move(convert)),
          block_(std::move(block)) {}

    bool step() override { return steps(1) == 1; }
    std::uint64_t steps(std::uint64_t max) override {
        return stepsWithBlockPasses(
            max,
            [this](std::uint64_t want) {
                return takeBlockPass(source_, destination_, block_, want);
            },
            [this] { return lines_.step(); });
    }

  private:
    LineReader& source_;
    AppendWriter& destination_;
    LineByLineRun<Convert> lines_;
    Block block_;
};

}  // namespace quillex::core
