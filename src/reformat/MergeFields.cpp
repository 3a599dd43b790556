#include "reformat/MergeFields.h"

namespace quillex::reformat {

// Not implemented yet.
MergeText::MergeText(std::string_view text) : text_(text) {}
MergeResult MergeFields(std::string_view text, const std::vector<std::string>&, std::size_t) {
    return {std::string(text), {}};
}

}  // namespace quillex::reformat
