#include "convert/delimited/CommaToHtml.h"

namespace quillex::convert {
namespace {

class CommaToHtmlRun final : public core::InlineStepRun<CommaToHtmlRun> {
  public:
    CommaToHtmlRun(core::LineReader& source, core::AppendWriter& destination,
                   core::CommaDialect dialect, bool escape)
        : source_(source), destination_(destination), splitter_(dialect), escape_(escape) {}

  private:
    friend class core::InlineStepRun<CommaToHtmlRun>;
    bool stepOnce() {
        std::string_view line;
        if (!source_.next(line)) return false;
        static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
        splitter_.beginInPlace(line);
        core::OutBuffer& out = destination_.buffer();
        const std::size_t start = out.size();
        // A long row goes out in pieces: memory is bounded by the record read, not the row.
        const auto afterPiece = [this] { destination_.writeLongRecordPart(); };
        const auto result = escape_ ? commaRowToHtml<true>(source_, splitter_, out, afterPiece)
                                    : commaRowToHtml(source_, splitter_, out, afterPiece);
        if (result == core::CommaSplitter::Result::UnclosedAtEnd && source_.error().failed()) {
            // A record cut short by a read failure is not written (pieces of it already in
            // the file are taken back when the writer closes).
            out.truncate(start);
            return false;
        }
        destination_.endRecord();
        return true;
    }

    core::LineReader& source_;
    core::AppendWriter& destination_;
    core::CommaSplitter splitter_;  // kept for the run: its join buffers are reused
    bool escape_;
};

}  // namespace

std::unique_ptr<core::RecordRun> makeCommaToHtmlRun(core::LineReader& source,
                                                    core::AppendWriter& destination,
                                                    core::CommaDialect dialect, bool escape) {
    return std::make_unique<CommaToHtmlRun>(source, destination, dialect, escape);
}

}  // namespace quillex::convert
