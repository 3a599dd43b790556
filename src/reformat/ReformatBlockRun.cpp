// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/ReformatBlockRun.h"

#include "reformat/BlankLine.h"

namespace quillex::reformat {

ReformatBlockRun::ReformatBlockRun(const GridSnapshot& snapshot, core::LineReader& source,
                                   core::AppendWriter& destination, core::CommaDialect dialect,
                                   core::ColumnUnit unit)
    : run_(snapshot, source, destination, callbacks_, dialect, unit) {
    callbacks_.owner = this;
    run_.keepRecordStarts();
}

void ReformatBlockRun::note(const std::string& text, ReformatNoteKind kind) {
    notes_.push_back({.output = run_.lastRecordStart()->output,
                      .line = run_.recordLine(),
                      .text = text,
                      .kind = kind,
                      .endsRun = kind != kShownNote});
}

bool ReformatBlockRun::ended(bool running) {
    if (running || endNoted_) return running;
    endNoted_ = true;
    // No stop is asked for here, and every format error is answered to go on: a run ends
    // early only by failing or by a non-numeric value (noted when shown).
    if (run_.outcome() == ReformatRun::Outcome::Failed) note(run_.error().text, kFailedNote);
    return running;
}

std::optional<std::uint64_t> firstRecordStart(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find_first_of("\r\n", at);
        if (!isBlankLine(bytes.substr(at, end == std::string_view::npos ? end : end - at)))
            return at;
        if (end == std::string_view::npos) break;  // a blank line that may go on
        at = end + 1 + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n');
    }
    return std::nullopt;
}

}  // namespace quillex::reformat
