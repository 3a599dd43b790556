#include "convert/fixed/FixedRestructure.h"

#include "convert/fixed/FixedFields.h"

namespace quillex::convert {

void FixedRestructure::operator()(std::string_view line, core::OutBuffer& out) const {
    for (const LayoutRow& row : layout_.rows) {
        const std::string_view value = trimmedSpaces(fieldAt(line, row.start, row.length));
        const std::size_t fill = row.width > value.size() ? row.width - value.size() : 0;
        appendAligned(out, value, fill, row.align);
    }
}

}  // namespace quillex::convert
