#include "convert/fixed/CommaToFixed.h"

#include "convert/fixed/FixedFields.h"
#include "core/Error.h"

namespace quillex::convert {
namespace {

// The field cut or filled to exactly row.width characters.
inline char* putFitted(char* d, std::string_view field, const LayoutRow& row, const char* safeEnd) {
    if (field.size() >= row.width) return putBytes(d, field.substr(0, row.width), safeEnd);
    return putAligned(d, field, row.width - field.size(), row.align, safeEnd);
}

}  // namespace

CommaToFixedRun::CommaToFixedRun(core::LineReader& source, core::AppendWriter& destination,
                                 Layout layout)
    : source_(source), destination_(destination), layout_(std::move(layout)) {
    for (const LayoutRow& row : layout_.rows) widths_ += row.width;
}

bool CommaToFixedRun::stepOnce() {
    if (fault_ != Fault::None || destination_.error()) return false;
    std::string_view line;
    if (!source_.next(line)) return false;
    core::OutBuffer& out = destination_.buffer();
    const std::size_t recordStart = out.size();
    // No record is wider than the widths together: claim once unless the layout is very wide.
    const bool oneClaim = widths_ <= kOneClaimLimit;
    char* d = oneClaim ? out.claim(widths_ + kSlack) : nullptr;
    static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
    splitter_.beginInPlace(line);
    std::size_t j = 0;
    core::CommaField field;
    for (;;) {
        const core::CommaSplitter::Result result = splitter_.next(field, source_);
        if (result == core::CommaSplitter::Result::EndOfRecord) break;
        if (result == core::CommaSplitter::Result::UnclosedAtEnd) {
            // A read failure is the reader's own error; only a clean end is a fault here.
            if (!source_.error()) fault_ = Fault::UnclosedQuote;
            out.truncate(recordStart);
            return false;
        }
        if (j == layout_.rows.size()) {
            fault_ = Fault::IncompatibleFieldCount;
            out.truncate(recordStart);
            return false;
        }
        const LayoutRow& row = layout_.rows[j++];
        // Fields lie in the splitter's own copy of the record, readable some way past their end.
        const char* safeEnd =
            field.value.data() + field.value.size() + core::CommaSplitter::kReadablePast;
        if (!oneClaim) d = out.claim(row.width + kSlack);
        d = putFitted(d, field.value, row, safeEnd);
        if (!oneClaim) out.commit(d);
    }
    if (oneClaim) out.commit(d);
    destination_.endRecord();
    return true;
}

std::uint64_t CommaToFixedRun::steps(std::uint64_t max) {
    std::uint64_t done = 0;
    while (done < max && stepOnce()) ++done;
    return done;
}

std::string CommaToFixedRun::faultText() const {
    switch (fault_) {
        case Fault::None:
            return {};
        case Fault::IncompatibleFieldCount:
            return "Incompatible field count.";
        case Fault::UnclosedQuote:
            return core::standardText(core::ErrorKind::InputPastEnd);
    }
    return {};
}

}  // namespace quillex::convert
