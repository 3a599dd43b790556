// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of the reformatter window in progress: the files it holds, the engine's run, and the
// answers to its mid-run questions, given with the window's dialogs.
#include <cstdint>
#include <string>
#include <vector>

#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "reformat/ReformatRun.h"

namespace quillex::reformat {

class WindowRun final : public RunCallbacks {
  public:
    // The grid's snapshot, its rows asked for while the run is built.
    WindowRun(const GridSnapshot& snapshot, core::CommaDialect dialect, core::ColumnUnit unit)
        : run(snapshot, source, destination, *this, dialect, unit) {}

    bool confirmAbort() override;
    void showMessage(const std::string& text) override;
    // One box per record with OK, "OK to All" (no more boxes in this run, only a count of
    // the records after it that had one) and "Stop".
    bool formatError(const std::string& text) override;
    void showProgress(std::uint64_t position, std::uint64_t size) override {
        progressPosition = position;
        progressSize = size;
        progressDue = true;
    }

    core::LineReader source;
    core::AppendWriter destination;
    ReformatRun run;
    std::uint64_t progressPosition = 0;
    std::uint64_t progressSize = 0;
    bool progressDue = false;
    bool quietFormatErrors = false;      // "OK to All" was chosen
    std::uint64_t quietFromRecord = 0;   // the record it was chosen at (records written then)
    std::uint64_t moreFormatErrors = 0;  // records after it with a format error
    std::string lastMessage;             // the run's own ending, for the status bar's summary
};

}  // namespace quillex::reformat
