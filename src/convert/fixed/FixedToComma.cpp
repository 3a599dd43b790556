#include "convert/fixed/FixedToComma.h"

#include "convert/fixed/FixedFields.h"

namespace quillex::convert {

void FixedToComma::operator()(std::string_view line, core::OutBuffer& out) const {
    bool first = true;
    for (const LayoutRow& row : layout_.rows) {
        const std::string_view value = trimmedSpaces(fieldAt(line, row.start, row.length));
        char* d = out.claim(value.size() + 3);
        if (!first) *d++ = ',';
        first = false;
        if (!row.numeric) *d++ = '"';
        if (!value.empty()) std::memcpy(d, value.data(), value.size());
        d += value.size();
        if (!row.numeric) *d++ = '"';
        out.commit(d);
    }
}

}  // namespace quillex::convert
