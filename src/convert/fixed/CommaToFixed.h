// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-delimited records to fixed-width lines: field j of a record is cut or filled to the
// width of layout row j and aligned by its flag; the fitted fields are written side by side.
// Fields are split by the shared comma-delimited rule, so a quoted field may pull the next
// source lines into its record. Unlike the line-by-line converters, the first fault ends the
// run: a record with more fields than the layout has rows, a quoted field still open at the
// end of the source, or a read or write failure. The record being built is then not written.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/fixed/FixedLayoutFile.h"
#include "core/AppendWriter.h"
#include "core/ColumnUnit.h"
#include "core/CommaSplitter.h"
#include "core/LineReader.h"
#include "core/OpenOrder.h"
#include "core/OutBuffer.h"
#include "core/RecordRun.h"

namespace quillex::convert {

// The conversion opens (and so creates) its destination before its source.
inline constexpr core::OpenOrder kCommaToFixedOpenOrder = core::OpenOrder::DestinationFirst;

class CommaToFixedRun final : public core::RecordRun {
  public:
    enum class Fault { None, IncompatibleFieldCount, UnclosedQuote };

    CommaToFixedRun(core::LineReader& source, core::AppendWriter& destination, Layout layout,
                    core::CommaDialect dialect = core::CommaDialect::Classic,
                    core::ColumnUnit unit = core::ColumnUnit::Bytes);
    ~CommaToFixedRun() override;

    bool step() override { return stepOnce(); }
    std::uint64_t steps(std::uint64_t max) override;
    void beginsMidSource() override { splitter_.continuesSource(); }
    const core::RecordStart* lastRecordStart() const override { return starts_.last(); }
    std::uint64_t linesRead() const override { return linesRead_; }
    // The fault that ended the run, once, as a note on its record.
    std::vector<core::BlockNote> takeNotes() override;

    // What ended the run early in the records themselves (read and write failures are kept by
    // the reader and the writer).
    Fault fault() const { return fault_; }
    // "Incompatible field count." or the standard text of a read past the end of the source.
    std::string faultText() const;
    // The source line (from 1) where the last record begun starts.
    std::uint64_t recordLine() const { return recordLine_; }

  private:
    class Lines;  // the block pass over many short records at once
    bool stepOnce();

    core::LineReader& source_;
    core::AppendWriter& destination_;
    Layout layout_;
    std::size_t widths_ = 0;  // the widest record: all rows' widths together
    bool characters_;         // widths count characters: fields with a byte above 0x7F by them
    core::CommaSplitter splitter_;
    Fault fault_ = Fault::None;
    std::uint64_t linesRead_ = 0;
    std::uint64_t recordLine_ = 0;
    bool faultNoted_ = false;
    core::RecordStarts starts_{source_, destination_};
    std::unique_ptr<Lines> lines_;  // none where a width is above 16 or counts characters
};

}  // namespace quillex::convert
