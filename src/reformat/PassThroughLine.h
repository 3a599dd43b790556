// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reformat run's fast way for a layout whose rows all send their own field on unchanged: the
// fields of a one-line record are walked once, by the comma kernel of the other comma readers
// (core/CommaLines.h), and written straight to the output, with no field table between. A quoted
// field goes out as it stands, an unquoted one bare when it is a number and quoted otherwise.
// PassThroughLines does the same over many lines at once, for the run's block passes.
// What the walk does not take (a quoted field that goes on past its line, a standard doubled
// quote or text after a closing quote, more fields than the run's table holds) it leaves for the
// field table's way, which gives the same bytes.
#include <cstddef>
#include <cstdint>

#include "core/BlockLineRun.h"
#include "core/CommaDialect.h"

namespace quillex::reformat {

class PassThroughLine {
  public:
    // rows: the leading rows that pass their own field on (fields past them are dropped);
    // capacity: the most fields a record may have.
    PassThroughLine(core::CommaDialect dialect, std::size_t rows, std::size_t capacity);

    struct Written {
        char* end = nullptr;             // the end of the fields written, each with its comma
        std::size_t fields = 0;          // fields of the record
        std::uint64_t quotedValues = 0;  // classic values with a quote inside
    };
    // Room the walk needs at d for a line of n bytes.
    static constexpr std::size_t room(std::size_t n) { return 4 * n + 64; }
    // The record in [p, p + n): one line, its line end, and one more byte (the first of the next
    // line), followed by 64 readable bytes. False when the walk leaves it; what it wrote at d is
    // then to be dropped.
    bool write(const char* p, std::size_t n, char* d, Written& written) const {
        written = {};
        return kernel_(p, n, d, rows_, capacity_, written);
    }

    using Kernel = bool (*)(const char*, std::size_t, char*, std::size_t, std::size_t, Written&);

  private:
    Kernel kernel_;
    std::size_t rows_;
    std::size_t capacity_;
};

// The walk over many one-line records at once (a Block of core/BlockLineRun.h): each record is
// written with its CR LF. A blank line, or one the single walk would leave, ends the pass before
// it, for the run's own step to take.
class PassThroughLines {
  public:
    // The most a byte of source gives: an empty field's comma gives an empty quoted value, and
    // a record's output, the empty values of the rows it has no field for included, is bounded
    // by this or the record is left to the run's step.
    static constexpr std::size_t kRoomPerByte = 4;
    static constexpr std::size_t kRoom = 64;

    PassThroughLines(core::CommaDialect dialect, std::size_t rows, std::size_t capacity);
    core::BlockPass operator()(const char* p, std::size_t n, char* d, std::size_t most,
                               std::uint32_t* ends) const {
        return kernel_(p, n, d, most, ends, rows_, capacity_, &quotedValues_);
    }
    // Classic values with a quote inside among the records of the last pass.
    std::uint64_t quotedValues() const { return quotedValues_; }

    using Kernel = core::BlockPass (*)(const char*, std::size_t, char*, std::size_t, std::uint32_t*,
                                       std::size_t, std::size_t, std::uint64_t*);

  private:
    Kernel kernel_;
    std::size_t rows_;
    std::size_t capacity_;
    mutable std::uint64_t quotedValues_ = 0;
};

}  // namespace quillex::reformat
