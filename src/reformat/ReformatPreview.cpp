// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/ReformatPreview.h"

namespace quillex::reformat {
namespace {

// Keeps the messages with the record that gave them, instead of showing them.
class SilentCallbacks final : public RunCallbacks {
  public:
    bool confirmAbort() override { return false; }
    // Each message is stored with the number of the step that gave it, which note() later prints.
    void showMessage(const std::string& text) override { messages.push_back({record, text}); }
    struct Message {
        std::uint64_t record;
        std::string text;
    };
    std::vector<Message> messages;
    std::uint64_t record = 0;  // the step under way, from 1
};

class PreviewReformat final : public core::RecordRun {
  public:
    PreviewReformat(std::size_t rowCount, const ReformatRun::SnapshotRows& rowAt,
                    core::LineReader& source, core::AppendWriter& destination,
                    core::CommaDialect dialect, core::ColumnUnit unit)
        : run_(rowCount, rowAt, source, destination, callbacks_, dialect, unit) {}

    // The count goes up before the run steps, because messages arrive during the step and must
    // carry its number, the first being 1.
    bool step() override {
        ++callbacks_.record;
        return run_.step();
    }

    std::string fault() const {
        switch (run_.outcome()) {
            case ReformatRun::Outcome::Failed:
                return run_.error().text;
            case ReformatRun::Outcome::NonNumeric:
                // The run sets NonNumeric just before it shows its message and then ends, so the
                // message that ended it is the last one kept.
                return callbacks_.messages.empty() ? std::string()
                                                   : callbacks_.messages.back().text;
            default:
                return {};
        }
    }

    // The first message the run showed and went on after.
    std::string note() const {
        const auto& messages = callbacks_.messages;
        // The last message of a NonNumeric run ended it and belongs to fault(), so it is left out:
        // one message gives 0 and no note, two give 1 and the first is reported. With no messages
        // the subtraction would wrap, hence the separate empty test below.
        const std::size_t goneOn =
            messages.size() - (run_.outcome() == ReformatRun::Outcome::NonNumeric ? 1 : 0);
        if (messages.empty() || goneOn == 0) return {};
        return "record " + std::to_string(messages.front().record) + ": " + messages.front().text;
    }

  private:
    SilentCallbacks callbacks_;  // before the run, which holds it
    ReformatRun run_;
};

}  // namespace

// The run works on source and destination where they are, so both must outlive it; rowAt is called
// only while the run is built.
std::unique_ptr<core::RecordRun> makeReformatPreviewRun(
    std::size_t rowCount, const ReformatRun::SnapshotRows& rowAt, core::LineReader& source,
    core::AppendWriter& destination, core::CommaDialect dialect, core::ColumnUnit unit) {
    return std::make_unique<PreviewReformat>(rowCount, rowAt, source, destination, dialect, unit);
}

// The cast is unchecked: run must come from makeReformatPreviewRun, and any other RecordRun gives
// undefined behaviour.
std::string reformatPreviewFault(const core::RecordRun& run) {
    return static_cast<const PreviewReformat&>(run).fault();
}

std::string reformatPreviewNote(const core::RecordRun& run) {
    return static_cast<const PreviewReformat&>(run).note();
}

}  // namespace quillex::reformat
