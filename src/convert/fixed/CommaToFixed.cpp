#include "convert/fixed/CommaToFixed.h"

#include "convert/fixed/FixedFields.h"
#include "core/Error.h"

namespace quillex::convert {

void appendFitted(std::string_view field, const LayoutRow& row, core::OutBuffer& out) {
    if (field.size() >= row.width) {
        out.append(field.substr(0, row.width));
        return;
    }
    appendAligned(out, field, row.width - field.size(), row.align);
}

bool CommaToFixedRun::step() {
    if (fault_ != Fault::None || destination_.error()) return false;
    std::string_view line;
    if (!source_.next(line)) return false;
    core::OutBuffer& out = destination_.buffer();
    const std::size_t recordStart = out.size();
    splitter_.begin(line);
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
        appendFitted(field.value, layout_.rows[j], out);
        ++j;
    }
    destination_.endRecord();
    return true;
}

std::string CommaToFixedRun::faultText() const {
    switch (fault_) {
        case Fault::None: return {};
        case Fault::IncompatibleFieldCount: return "Incompatible field count.";
        case Fault::UnclosedQuote: return core::standardText(core::ErrorKind::InputPastEnd);
    }
    return {};
}

}  // namespace quillex::convert
