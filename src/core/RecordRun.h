#pragma once
// A conversion run as a sequence of steps, so that a window can drive it in slices from its
// event loop and the command line can drive it straight through, with the same output.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/AppendWriter.h"
#include "core/Error.h"
#include "core/LineReader.h"

namespace quillex::core {

class RecordRun {
  public:
    virtual ~RecordRun() = default;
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
template <class Convert>
class LineByLineRun final : public InlineStepRun<LineByLineRun<Convert>> {
  public:
    LineByLineRun(LineReader& source, AppendWriter& destination, Convert convert)
        : source_(source), destination_(destination), convert_(std::move(convert)) {}

  private:
    friend class InlineStepRun<LineByLineRun<Convert>>;
    bool stepOnce() {
        std::string_view line;
        if (!source_.next(line)) return false;
        if constexpr (requires { convert_.padded(line, destination_.buffer()); })
            convert_.padded(line, destination_.buffer());
        else if constexpr (requires { convert_(line, destination_); })
            convert_(line, destination_);  // writes a long record out in pieces itself
        else
            convert_(line, destination_.buffer());
        destination_.endRecord();
        return true;
    }

    LineReader& source_;
    AppendWriter& destination_;
    Convert convert_;
};

}  // namespace quillex::core
