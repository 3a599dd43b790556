// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A conversion run as a sequence of steps, so that a window can drive it in slices from its
// event loop and the command line can drive it straight through, with the same output.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppendWriter.h"
#include "core/Error.h"
#include "core/LineEnds.h"
#include "core/LineReader.h"

namespace quillex::core {

// Where the record being converted began, for a run over one block of a larger source whose
// records may go on past a line end (a quoted field over one): when the block ended inside such
// a record, a later block begins inside it, and the record is converted again from its start.
struct RecordStart {
    std::uint64_t source = 0;  // source bytes and lines before it
    std::uint64_t lines = 0;
    std::uint64_t output = 0;  // output bytes, records and quoted values written before it
    std::uint64_t records = 0;
    std::uint64_t quotedValues = 0;
    std::uint64_t steps = 0;  // the run's steps before it, for a run that counts them
    bool openAtEnd = false;   // the source ended inside it
};

// A message a run over one block gives about a record (its data, not the files), shown in order
// with the output when the blocks are joined, its line counted from the source's start.
struct BlockNote {
    std::uint64_t output = 0;  // output bytes written before its record
    std::uint64_t line = 0;    // its record's first line, from 1 within the block
    std::string text;
    unsigned kind = 0;     // the method's own, for whoever shows it
    bool endsRun = false;  // the run stopped at this record: no later output is written
};

// Keeps the start of the last record a run began, for RecordRun::lastRecordStart.
class RecordStarts {
  public:
    RecordStarts(const LineReader& source, AppendWriter& destination)
        : source_(source), destination_(destination) {}

    // Reads the record's first line by read() (false at the end of the source); the record's
    // start is where the source and the output were before it.
    template <class Read>
    bool begin(Read&& read) {
        const RecordStart here{.source = source_.position(),
                               .lines = source_.linesRead(),
                               .output = destination_.bytesWritten() + destination_.buffer().size(),
                               .records = destination_.recordsEnded(),
                               .quotedValues = destination_.quotedValues()};
        if (!read()) return false;  // the last record's start stays
        last_ = here;
        return true;
    }
    // The record just begun went on to the source's end (a quoted field left open).
    void endedOpen(bool open) { last_.openAtEnd = open; }
    const RecordStart* last() const { return &last_; }

  private:
    const LineReader& source_;
    AppendWriter& destination_;  // read only; its buffer has no const view
    RecordStart last_;
};

class RecordRun {
  public:
    virtual ~RecordRun() = default;
    // A run over a block after a source's first: what belongs to the source's start (a byte
    // order mark) is not looked for there.
    virtual void beginsMidSource() {}
    // For a run whose records may span line ends: the start of its last record; null for one
    // whose records end at every line end.
    virtual const RecordStart* lastRecordStart() const { return nullptr; }
    // For a run that names source lines in its notes: the lines it read, and its notes so far.
    virtual std::uint64_t linesRead() const { return 0; }
    virtual std::vector<BlockNote> takeNotes() { return {}; }
    // Converts the next unit (a record for most methods) and appends it to the destination;
    // false when nothing is left or the run must end.
    virtual bool step() = 0;
    // Up to max steps; returns how many converted units, fewer only when the run ended. A run
    // with a cheap step overrides this so the loop is not a virtual call per record.
    virtual std::uint64_t steps(std::uint64_t max) {
        std::uint64_t done = 0;
        while (done < max && step()) ++done;
        return done;
    }
};

struct SliceOutcome {
    std::uint64_t steps = 0;  // units converted in this slice
    bool finished = false;    // step() returned false, or the run failed (error)
    Error error;              // "Out of memory" when a step could not get the memory it needed
};

// Steps until the budget has passed or the run ends; always at least one step. A step that runs
// out of memory ends the run with the error, its unfinished record not written.
SliceOutcome runSlice(RecordRun& run, std::chrono::nanoseconds budget);

// A run whose step is cheap: Derived::stepOnce() converts one unit, and the batch loop calls
// it directly instead of through a virtual call per record. Derived befriends this class.
template <class Derived>
class InlineStepRun : public RecordRun {
  public:
    bool step() final { return self().stepOnce(); }
    std::uint64_t steps(std::uint64_t max) final {
        std::uint64_t done = 0;
        while (done < max && self().stepOnce()) ++done;
        return done;
    }

  private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

// The common shape: one source line in, one record out. Convert is
// void(std::string_view line, OutBuffer& out), appending the record's text without its end;
// pass a lambda rather than a function pointer so that it is inlined. A Convert with a member
// padded(line, out) is given the lines through it: they are followed by LineReader::kPadding
// readable bytes. A Convert taking (line, AppendWriter&) is given the destination, to write a
// long record out in pieces.
// A Convert with an OutBuffer form is given the lines already read many at a time through it:
// one pass finds their ends, and their records are ended together, without per-line bookkeeping.
// Those lines are short (kPassBytes), so a Convert with both forms must give the same bytes
// through each for them.
template <class Convert>
class LineByLineRun final : public RecordRun {
  public:
    // Bounds a pass: the room it takes stays well under the writer's flush threshold, so memory is
    // what the writer holds today, and a record count fits the stack.
    static constexpr std::size_t kPassBytes = 16 * 1024;
    static constexpr std::size_t kPassRecords = 256;

    LineByLineRun(LineReader& source, AppendWriter& destination, Convert convert)
        : source_(source), destination_(destination), convert_(std::move(convert)) {}

    bool step() override { return stepOnce(); }
    std::uint64_t steps(std::uint64_t max) override {
        std::uint64_t done = 0;
        while (done < max) {
            if constexpr (kHasBufferForm) {
                if (const std::size_t records = pass(max - done)) {
                    done += records;
                    continue;
                }
            }
            if (!stepOnce()) break;
            ++done;
        }
        return done;
    }

  private:
    static constexpr bool kHasPadded = requires(Convert c, std::string_view line, OutBuffer& out) {
        c.padded(line, out);
    };
    static constexpr bool kHasBufferForm =
        kHasPadded || requires(Convert c, std::string_view line, OutBuffer& out) {
        c(line, out);
    };

    void convertToBuffer(std::string_view line) {
        if constexpr (requires { convert_.countQuotes(line, destination_); })
            convert_.countQuotes(line, destination_);
        if constexpr (kHasPadded)
            convert_.padded(line, destination_.buffer());
        else
            convert_(line, destination_.buffer());
    }
    void convert(std::string_view line) {
        if constexpr (requires { convert_(line, destination_); })
            convert_(line, destination_);  // counts and writes a long record in pieces itself
        else
            convertToBuffer(line);
    }
    bool stepOnce() {
        std::string_view line;
        if (!source_.next(line)) return false;
        convert(line);
        destination_.endRecord();
        return true;
    }
    // The whole lines read, up to want of them; how many were converted. A converter that runs
    // out of memory leaves the records before its line ended and taken, as single steps do.
    std::size_t pass(std::uint64_t want) {
        const std::string_view bytes = source_.unread();
        if (bytes.size() < 2) return 0;
        std::uint32_t at[kPassRecords];
        const std::size_t found =
            findLineEnds(bytes.data(), std::min(bytes.size(), kPassBytes), at,
                         std::size_t(std::min<std::uint64_t>(want, kPassRecords)));
        if (found == 0) return 0;
        OutBuffer& out = destination_.buffer();
        const std::size_t start = out.size();
        std::uint32_t ends[kPassRecords];
        std::size_t records = 0, from = 0;
        const auto finish = [&] {
            source_.skip(from, records);
            if (records) destination_.endRecords(start, records, ends);
        };
        try {
            for (; records < found; ++records) {
                const std::size_t end = at[records];
                convertToBuffer(bytes.substr(from, end - from));
                char* const d = out.claim(2);
                d[0] = '\r';
                d[1] = '\n';
                out.commit(d + 2);
                ends[records] = std::uint32_t(out.size() - start);
                from = end + 1 + (bytes[end] == '\r' && bytes[end + 1] == '\n');
            }
        } catch (...) {
            out.truncate(start + (records ? ends[records - 1] : 0));
            finish();
            throw;
        }
        finish();
        return records;
    }

    LineReader& source_;
    AppendWriter& destination_;
    Convert convert_;
};

}  // namespace quillex::core
