// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/SampledTexts.h"

#include "reformat/AscLayoutFile.h"

namespace quillex::reformat {

// Joins the values end to end and notes where each one ends, so a value starts where the one
// before it ended: "ab", "" and "cde" give the bytes "abcde" and the ends 2, 2, 5.
SampledTexts::SampledTexts(std::vector<std::string>&& values) {
    std::size_t total = 0;
    for (const std::string& value : values) total += value.size();
    bytes_.reserve(total);
    ends_.reserve(values.size());
    for (std::string& value : values) {
        bytes_.append(value);
        ends_.push_back(bytes_.size());
        // The swap gives up the string's own memory at once, where clear() could keep its
        // capacity.
        std::string().swap(value);
    }
    values = {};
}

std::string_view SampledTexts::value(std::size_t field) const {
    // field must be from 1 to size(); field 1 has no end before it and starts at 0. With ends 2,
    // 2, 5, field 3 is the three bytes from 2. The view points into bytes_ and must not outlive
    // this object.
    const std::size_t begin = field > 1 ? ends_[field - 2] : 0;
    return std::string_view(bytes_).substr(begin, ends_[field - 1] - begin);
}

std::string_view SampledTexts::sourceCell(std::size_t field) const {
    return sampledSourceCell(value(field));
}

}  // namespace quillex::reformat
