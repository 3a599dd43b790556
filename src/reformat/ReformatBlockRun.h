// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reformat run over one block of a larger source, for a run on many processors. The
// messages it would show go into notes instead (the block's lines are not yet the source's),
// and so does how it ended, when a record ended it: whoever joins the blocks shows them in
// order, with their lines counted from the source's start.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/AppendWriter.h"
#include "core/ColumnUnit.h"
#include "core/CommaDialect.h"
#include "core/LineReader.h"
#include "core/RecordRun.h"
#include "reformat/LayoutGrid.h"
#include "reformat/ReformatRun.h"

namespace quillex::reformat {

enum ReformatNoteKind : unsigned {
    kShownNote = 0,   // shown, and the run went on ("Error in ...")
    kNonNumericNote,  // shown, and the run ended
    kFailedNote,      // the error the run ended with, shown once the files are closed
};

class ReformatBlockRun final : public core::RecordRun {
  public:
    // The snapshot is shared by every block's run: read, never changed.
    ReformatBlockRun(const GridSnapshot& snapshot, core::LineReader& source,
                     core::AppendWriter& destination, core::CommaDialect dialect,
                     core::ColumnUnit unit);

    bool step() override { return ended(run_.step()); }
    std::uint64_t steps(std::uint64_t max) override {
        const std::uint64_t done = run_.steps(max);
        if (done < max) ended(false);
        return done;
    }
    void beginsMidSource() override { run_.beginsMidSource(); }
    const core::RecordStart* lastRecordStart() const override { return run_.lastRecordStart(); }
    std::uint64_t linesRead() const override { return run_.linesRead(); }
    std::vector<core::BlockNote> takeNotes() override { return std::move(notes_); }

  private:
    struct NoteCallbacks final : RunCallbacks {
        ReformatBlockRun* owner = nullptr;
        bool confirmAbort() override { return true; }
        // Only the non-numeric message comes here: formatError is answered below.
        void showMessage(const std::string& text) override { owner->note(text, kNonNumericNote); }
        bool formatError(const std::string& text) override {
            owner->note(text, kShownNote);
            return true;
        }
    };
    void note(const std::string& text, ReformatNoteKind kind);
    bool ended(bool running);

    NoteCallbacks callbacks_;
    ReformatRun run_;
    std::vector<core::BlockNote> notes_;
    bool endNoted_ = false;
};

// Where the first record in bytes (whole lines from a source's start) begins, after the blank
// lines a run skips; none when the bytes end before one does.
std::optional<std::uint64_t> firstRecordStart(std::string_view bytes);

}  // namespace quillex::reformat
