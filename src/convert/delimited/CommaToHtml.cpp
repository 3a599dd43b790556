#include "convert/delimited/CommaToHtml.h"

namespace quillex::convert {
namespace {

class CommaToHtmlRun final : public core::InlineStepRun<CommaToHtmlRun> {
  public:
    CommaToHtmlRun(core::LineReader& source, core::AppendWriter& destination,
                   core::CommaDialect dialect)
        : source_(source), destination_(destination), splitter_(dialect) {}

  private:
    friend class core::InlineStepRun<CommaToHtmlRun>;
    bool stepOnce() {
        std::string_view line;
        if (!source_.next(line)) return false;
        static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
        splitter_.beginInPlace(line);
        core::OutBuffer& out = destination_.buffer();
        const std::size_t start = out.size();
        if (commaRowToHtml(source_, splitter_, out) == core::CommaSplitter::Result::UnclosedAtEnd &&
            source_.error().failed()) {
            out.truncate(start);  // a record cut short by a read failure is not written
            return false;
        }
        destination_.endRecord();
        return true;
    }

    core::LineReader& source_;
    core::AppendWriter& destination_;
    core::CommaSplitter splitter_;  // kept for the run: its join buffers are reused
};

}  // namespace

std::unique_ptr<core::RecordRun> makeCommaToHtmlRun(core::LineReader& source,
                                                    core::AppendWriter& destination,
                                                    core::CommaDialect dialect) {
    return std::make_unique<CommaToHtmlRun>(source, destination, dialect);
}

}  // namespace quillex::convert
