#include "reformat/ReformatPreview.h"

namespace quillex::reformat {
namespace {

class SilentCallbacks final : public RunCallbacks {
  public:
    bool confirmAbort() override { return false; }
    void showMessage(const std::string& text) override { last = text; }
    std::string last;
};

class PreviewReformat final : public core::RecordRun {
  public:
    PreviewReformat(std::vector<LayoutRow> snapshot, core::LineReader& source,
                    core::AppendWriter& destination)
        : run_(std::move(snapshot), source, destination, callbacks_) {}

    bool step() override { return run_.step(); }
    std::uint64_t steps(std::uint64_t max) override { return run_.steps(max); }

    std::string fault() const {
        switch (run_.outcome()) {
            case ReformatRun::Outcome::Failed:
                return run_.error().text;
            case ReformatRun::Outcome::NonNumeric:
                return callbacks_.last;
            default:
                return {};
        }
    }

  private:
    SilentCallbacks callbacks_;  // before the run, which holds it
    ReformatRun run_;
};

}  // namespace

std::unique_ptr<core::RecordRun> makeReformatPreviewRun(std::vector<LayoutRow> snapshot,
                                                        core::LineReader& source,
                                                        core::AppendWriter& destination) {
    return std::make_unique<PreviewReformat>(std::move(snapshot), source, destination);
}

std::string reformatPreviewFault(const core::RecordRun& run) {
    return static_cast<const PreviewReformat&>(run).fault();
}

}  // namespace quillex::reformat
