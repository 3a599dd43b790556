#include "reformat/FormatPattern.h"

namespace quillex::reformat {

// Not implemented yet.
struct FormatPattern::Impl {};

FormatPattern::FormatPattern(std::string_view) : impl_(std::make_shared<Impl>()) {}
bool FormatPattern::apply(std::string_view, std::string&) const { return false; }
std::string formatWithPattern(std::string_view value, std::string_view) {
    return std::string(value);
}

}  // namespace quillex::reformat
